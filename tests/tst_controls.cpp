// Controls as widgets: both ownership trees, window creation, resizing, partial repaints,
// mouse capture, canvas metrics, image lists, form alignment, recorded handlers, plain
// controls, keys, shortcuts and popup menus.

// Mouse events go through the window, so Qt's own press grab decides who hears them.
#define QTEST_QPA_MOUSE_HANDLING
// VESK_XCB_TOO
#include <VeskRibbon/Platform.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QtTest>
#include <QScreen>

using namespace vesk;

namespace {

// A control that records what the framework asks of it.
class TProbe : public TCustomControl {
  VESK_COMPONENT(TProbe, TCustomControl)
public:
  std::vector<std::string>* Log = nullptr;  // shared with other probes, for ordering
  int CreateWndCount = 0;
  int ResizeCount = 0;
  QSize ResizedTo;
  std::vector<TRect> Painted;
  std::vector<std::string> Mouse;
  std::vector<std::string> Keys;
  int Clicks = 0;

  using TControl::SetControlStyle;

protected:
  using TCustomControl::TCustomControl;
  void CreateWnd() override {
    ++CreateWndCount;
    if (Log) Log->push_back(WideToUtf8(Name()));
  }
  // Keeps the size seen during the call, so a test can tell that Width and Height were already up
  // to date when Resize ran.
  void Resize() override {
    ++ResizeCount;
    ResizedTo = QSize(Width(), Height());
    TCustomControl::Resize();
  }
  // Notes the clip rectangle of each paint, which shows how much of the control was really asked
  // to repaint.
  void Paint() override {
    Painted.push_back(Canvas()->ClipRect());
    Canvas()->FillRect(ClientRect());
  }
  // Writes one line per press, such as "down left [ssLeft] 10,10". The mouse tests compare these
  // strings whole, so the format must stay as it is.
  void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
    Mouse.push_back("down " + FormatEventArg(B) + " " + FormatEventArg(S) + " " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseMove(TShiftState S, int X, int Y) override {
    // Moves without the left button are left out, so a pointer that merely passes over adds
    // nothing to the record.
    if (S.Contains(TShiftStateFlag::ssLeft)) Mouse.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override {
    Mouse.push_back("up " + FormatEventArg(B) + " " + std::to_string(X) + "," + std::to_string(Y));
  }
  void Click() override {
    ++Clicks;
    TCustomControl::Click();
  }
  // Stores the numeric virtual key and the shift state, for example "66 [ssCtrl]" for Ctrl+B.
  void KeyDown(uint16_t& Key, TShiftState S) override { Keys.push_back(std::to_string(Key) + " " + FormatEventArg(S)); }
};
VESK_IMPLEMENT_COMPONENT(TProbe, TCustomControl, nullptr)

// Holds an image list the way items do: a weak reference, a change link, free notification.
class TImageUser : public TComponent {
  VESK_COMPONENT(TImageUser, TComponent)
public:
  TChangeLink Link;
  int Changes = 0;
  int Removals = 0;
  TImageList* Images() const { return FImages; }
  // Leaves the old list completely before joining the new one, so neither its changes nor its end
  // can reach this object later. With null it only leaves.
  void SetImages(TImageList* Value) {
    if (FImages) {
      FImages->UnRegisterChanges(&Link);
      FImages->RemoveFreeNotification(this);
    }
    FImages = Value;
    if (Value) {
      Value->RegisterChanges(&Link);
      Value->FreeNotification(this);
    }
  }
  void Notification(TComponent* C, TOperation Op) override {
    TComponent::Notification(C, Op);
    // Runs while the list is being destroyed. SetImages(nullptr) still calls UnRegisterChanges and
    // RemoveFreeNotification on it, so a list must accept both calls during its own removal
    // notice.
    if (Op == TOperation::opRemove && C == FImages) {
      ++Removals;
      SetImages(nullptr);
    }
  }

protected:
  explicit TImageUser(TComponent* Owner) : TComponent(Owner) {
    // Capturing this is sound because Link is a member and cannot outlive the object.
    Link.OnChange = [this](TObject*) { ++Changes; };
  }

private:
  TImageList* FImages = nullptr;
};
VESK_IMPLEMENT_COMPONENT(TImageUser, TComponent, nullptr)

// Counts removal notices.
class TWatch : public TComponent {
  VESK_COMPONENT(TWatch, TComponent)
public:
  // Holds class descriptions instead of component pointers, which would be dead by the time a test
  // compares them.
  std::vector<const TClassInfo*> Removed;
  void Notification(TComponent* C, TOperation Op) override {
    TComponent::Notification(C, Op);
    if (Op == TOperation::opRemove) Removed.push_back(C->ClassType());
  }

protected:
  using TComponent::TComponent;
};
VESK_IMPLEMENT_COMPONENT(TWatch, TComponent, nullptr)

// A form class with a real handler and no recorder.
class TMainWin : public TForm {
  VESK_COMPONENT(TMainWin, TForm)
public:
  int Pings = 0;
  void Ping(TObject*) { ++Pings; }

protected:
  // Publishing makes the method available by name. BindMethod finds "Ping" this way in
  // genericFormRecordsHandlerCalls and refuses names that were not published.
  explicit TMainWin(TComponent* Owner) : TForm(Owner) { PublishMethod(u"Ping", this, &TMainWin::Ping); }
};
VESK_IMPLEMENT_COMPONENT(TMainWin, TForm, nullptr)

QRect QR(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

// Sets the client size before showing, so the window comes up at its final size. The form has no
// owner, so the caller frees it; after a failed check cleanup() does.
TForm* ShownForm(int W, int H) {
  TForm* F = TForm::Create(nullptr);
  F->SetClientWidth(W);
  F->SetClientHeight(H);
  F->Show();
  return F;
}

}  // namespace

class TestControls : public QObject {
  Q_OBJECT
private slots:
  // Runs once, before the first test.
  void initTestCase() { RegisterPlatformClasses(); }
  // A failed check returns early: windows it left must not outlive the locals their handlers see.
  void cleanup() {
    // The dynamic_cast picks out the widgets that are also controls of this framework and leaves
    // Qt's own top-level widgets alone. Deleting a form takes its child widgets with it.
    for (QWidget* W : QApplication::topLevelWidgets())
      if (auto* C = dynamic_cast<TControl*>(W)) delete C;
  }

  void destroyingThroughEitherTreeLeavesBoth() {
    TComponent* Owner = TComponent::Create(nullptr);
    TWatch* Watch = TWatch::Create(nullptr);
    TForm* Form = TForm::Create(nullptr);

    // Through the owner: the widget leaves its parent.
    TPanel* A = TPanel::Create(Owner);
    A->SetParent(Form);
    A->FreeNotification(Watch);
    QCOMPARE(Form->ControlCount(), 1);
    A->Free();
    QCOMPARE(Form->ControlCount(), 0);
    QCOMPARE(Owner->ComponentCount(), 0);

    // Through the parent widget: the component leaves its owner, and is whole when announced.
    TPanel* B = TPanel::Create(Owner);
    B->SetParent(Form);
    B->FreeNotification(Watch);
    // B belongs to Owner, not to the form, so only Qt's parent and child tree can reach it here.
    // Its destructor must then sign off from Owner, or Owner would later free it again.
    delete static_cast<QWidget*>(Form);
    QCOMPARE(Owner->ComponentCount(), 0);
    // One notice for A and one for B: each way of destruction announces the panel once.
    QCOMPARE(Watch->Removed.size(), size_t(2));
    QCOMPARE(Watch->Removed.back(), &TPanel::StaticClass());

    // A form owning a panel that holds an older button: the panel's widget takes the button
    // while the form is emptying its component list.
    TForm* F2 = TForm::Create(nullptr);
    TButton* Button = TButton::Create(F2);
    TPanel* Panel = TPanel::Create(F2);
    Panel->SetParent(F2);
    Button->SetParent(Panel);
    Button->FreeNotification(Watch);
    // The button can be reached twice, as a child widget of the panel and as a component of the
    // form. Once the panel has destroyed it, it must be missing from the form's list, or it would
    // be deleted a second time.
    F2->Free();
    QCOMPARE(Watch->Removed.back(), &TButton::StaticClass());
    Watch->Free();
    Owner->Free();
  }

  void createWndRunsOnceWhenFirstShownOrNeeded() {
    std::vector<std::string> Log;
    TForm* Form = TForm::Create(nullptr);
    TProbe* P = TProbe::Create(Form);
    P->SetName(u"P");
    P->Log = &Log;
    P->SetParent(Form);
    // Having a parent is not enough to create the window; that waits until the control is shown or
    // its handle is asked for.
    QVERIFY(!P->HandleAllocated());
    Form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    QCOMPARE(P->CreateWndCount, 1);
    // Hiding keeps the window, so showing again must not run CreateWnd a second time.
    Form->Hide();
    Form->Show();
    QCOMPARE(P->CreateWndCount, 1);
    // Placed on a form that is already on screen: created as it shows.
    TProbe* Late = TProbe::Create(Form);
    Late->SetParent(Form);
    QCOMPARE(Late->CreateWndCount, 1);
    Form->Free();

    // HandleNeeded on a hidden control creates its parent's window first.
    TForm* Hidden = TForm::Create(nullptr);
    TPanel* Holder = TPanel::Create(Hidden);
    Holder->SetParent(Hidden);
    TProbe* Inner = TProbe::Create(Hidden);
    Inner->SetParent(Holder);
    Inner->HandleNeeded();
    QCOMPARE(Inner->CreateWndCount, 1);
    QVERIFY(Holder->HandleAllocated() && Hidden->HandleAllocated());
    // Creating the handle does not make the control visible, and the second HandleNeeded finds the
    // window there and does nothing.
    QVERIFY(!Inner->Showing());
    Inner->HandleNeeded();
    QCOMPARE(Inner->CreateWndCount, 1);
    Hidden->Free();
  }

  void resizeFollowsEverySizeChange() {
    TForm* Form = TForm::Create(nullptr);
    TProbe* P = TProbe::Create(Form);
    P->SetParent(Form);
    // Creation and parenting may already have caused calls, so the checks below count from this
    // value and not from zero.
    const int Start = P->ResizeCount;
    P->SetBounds(0, 0, 50, 20);  // hidden: Qt would hold the resize event back
    QCOMPARE(P->ResizeCount, Start + 1);
    QCOMPARE(P->ResizedTo, QSize(50, 20));
    P->SetBounds(5, 5, 50, 20);  // a move is no resize
    QCOMPARE(P->ResizeCount, Start + 1);
    P->SetWidth(60);
    QCOMPARE(P->ResizeCount, Start + 2);
    Form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    // Qt delivers the postponed resize event as the form is shown. The size it brings is already
    // known, so it must not count as another change.
    QCOMPARE(P->ResizeCount, Start + 2);  // the held-back event brings nothing new
    P->SetHeight(30);
    QCOMPARE(P->ResizeCount, Start + 3);
    // Calls the widget directly, past SetBounds. Only the width differs from the current 60 by 30,
    // and that still counts as one resize.
    P->resize(70, 30);  // Qt's own calls count too
    QCOMPARE(P->ResizeCount, Start + 4);
    QCOMPARE(P->ResizedTo, QSize(70, 30));
    Form->Free();
  }

  void invalidateRectRepaintsOnlyThatRect() {
    TForm* Form = ShownForm(200, 200);
    TProbe* P = TProbe::Create(Form);
    P->SetControlStyle(P->ControlStyle() + TControlStyle{TControlStyleFlag::csOpaque});
    P->SetBounds(10, 10, 100, 100);
    P->SetParent(Form);
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    // The first paint comes from showing the window. It has to be over and cleared, or it would
    // mix with the repaints requested below.
    QTRY_VERIFY(!P->Painted.empty());
    P->Painted.clear();
    // The numbers are edges in the probe's own coordinates: an area 20 wide and 30 high, not
    // shifted by the probe's position at 10,10.
    P->InvalidateRect(Rect(10, 20, 30, 50), true);
    // Invalidating only schedules a paint, so the check keeps the event loop running until it
    // arrives. Exactly one entry may come.
    QTRY_COMPARE(P->Painted.size(), size_t(1));
    QCOMPARE(P->Painted[0], Rect(10, 20, 30, 50));
    P->Painted.clear();
    P->Invalidate();
    QTRY_COMPARE(P->Painted.size(), size_t(1));
    QCOMPARE(P->Painted[0], Rect(0, 0, 100, 100));
    Form->Free();
  }

  // Both rows press at 10,10 inside the probe and release at 150,40 over its neighbour. They
  // differ only in csCaptureMouse.
  void mouseAfterPressFollowsCaptureStyle_data() {
    QTest::addColumn<bool>("Capture");
    QTest::addColumn<QStringList>("Expected");
    QTest::newRow("capture: moves and release outside arrive")
        << true << QStringList{"down left [ssLeft] 10,10", "move 150,40", "up left 150,40"};
    QTest::newRow("no capture: only what happens inside") << false << QStringList{"down left [ssLeft] 10,10"};
  }
  void mouseAfterPressFollowsCaptureStyle() {
    QFETCH(bool, Capture);
    QFETCH(QStringList, Expected);
    TForm* Form = ShownForm(300, 120);
    TProbe* P = TProbe::Create(Form);
    P->SetBounds(0, 0, 100, 100);
    TControlStyle Style = P->ControlStyle();
    // Only the second row changes the style; the first relies on csCaptureMouse being set from the
    // start.
    if (!Capture) Style.Exclude(TControlStyleFlag::csCaptureMouse);
    P->SetControlStyle(Style);
    P->SetParent(Form);
    TProbe* Neighbour = TProbe::Create(Form);  // the pointer ends over another control
    // Covers x from 120 to 219, so the release at 150,40 lands on it, well outside the probe's 100
    // pixels.
    Neighbour->SetBounds(120, 0, 100, 100);
    Neighbour->SetParent(Form);
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    QCOMPARE(FindControlAtPos(P->ClientToScreen({5, 5})), P);
    Neighbour->SetEnabled(false);
    QCOMPARE(FindControlAtPos(Neighbour->ClientToScreen({5, 5})), Form);  // disabled ones are passed over
    Neighbour->SetEnabled(true);

    QTest::mousePress(P, Qt::LeftButton, {}, QPoint(10, 10));
    // Positions are given in the form's coordinates. The probe sits at 0,0, so it should report
    // the same numbers, such as "move 150,40".
    QTest::mouseMove(Form, QPoint(150, 40));
    QTest::mouseRelease(Form, Qt::LeftButton, {}, QPoint(150, 40));
    QStringList Got;
    for (const std::string& S : P->Mouse) Got << QString::fromStdString(S);
    QCOMPARE(Got, Expected);
    QCOMPARE(P->Clicks, 0);  // released outside
    // The press began on the probe, so the neighbour hears nothing even without capture, although
    // the pointer ends over it.
    QVERIFY(Neighbour->Mouse.empty());

    // A press and release inside is a click.
    QTest::mouseClick(P, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(P->Clicks, 1);
    Form->Free();
  }

  void pointerEntersAndLeaves() {
    TForm* Form = ShownForm(200, 100);
    TProbe* P = TProbe::Create(Form);
    P->SetBounds(0, 0, 100, 100);
    P->SetParent(Form);
    std::vector<std::string> Seen;
    P->OnMouseEnter = [&](TObject*) { Seen.push_back("enter"); };
    P->OnMouseLeave = [&](TObject*) { Seen.push_back("leave"); };
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    // Brings the pointer to a known place outside the probe, so the next two moves give exactly
    // one enter and one leave.
    QTest::mouseMove(Form, QPoint(150, 50));
    Seen.clear();  // the pointer may have been over P when the window came up
    QTest::mouseMove(Form, QPoint(50, 50));
    QTest::mouseMove(Form, QPoint(150, 50));
    QCOMPARE(Seen, (std::vector<std::string>{"enter", "leave"}));
    Form->Free();
  }

  void canvasMeasuresInPixelHeights() {
    TCanvas Canvas;
    // A negative height gives the character height in pixels. It agrees with size 8 at 96 dots per
    // inch: 8 * 96 / 72 = 10.67, rounded to 11.
    QCOMPARE(Canvas.Font()->Height(), -11);
    QCOMPARE(Canvas.Font()->Size(), 8);
    // The expected numbers come from Qt for the same family at 11 pixels, so the check holds
    // whatever fonts the machine has.
    QFont Expected(QString::fromStdU16String(Canvas.Font()->Name()));
    Expected.setPixelSize(11);
    const QFontMetrics M(Expected);
    const TSize S = Canvas.TextExtent(u"Quorvel");
    QCOMPARE(S.cx, M.horizontalAdvance(QStringLiteral("Quorvel")));
    QCOMPARE(S.cy, M.height());
    QCOMPARE(Canvas.TextExtent(u"").cx, 0);
    Canvas.Font()->SetHeight(-22);
    QVERIFY(Canvas.TextHeight(u"Q") > S.cy);
    Canvas.Font()->SetSize(8);
    QCOMPARE(Canvas.Font()->Height(), -11);

    // A control's canvas measures in the control's font outside painting too.
    TProbe* P = TProbe::Create(nullptr);
    P->Font()->SetHeight(-30);
    QVERIFY(!P->Canvas()->IsPainting());
    // 30 pixels against 11 is a factor of about 2.7, so more than twice the earlier height proves
    // that the control's own font was used and not the default.
    QVERIFY(P->Canvas()->TextHeight(u"Q") > S.cy * 2);
    P->Free();
  }

  void canvasLinesLeaveOutTheirEndPoint() {
    QImage Img(10, 10, QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter Painter(&Img);
    TCanvas Canvas;
    {
      // Ties the canvas to the painter for this block only. The block closes before Painter.end(),
      // so the canvas is never bound to a painter that has finished.
      TCanvasPainting Binding(Canvas, Painter, Rect(0, 0, 10, 10));
      Canvas.Pen()->SetColor(clRed);
      Canvas.MoveTo(1, 1);
      // Colours x = 1 to 5 and leaves 6 alone.
      Canvas.LineTo(6, 1);
      Canvas.Brush()->SetColor(clBlue);
      // Right and bottom are exclusive: the shape covers x = 1 to 4 and y = 4 to 7. Hence pixel
      // 4,7 is outline while 5,8 stays white.
      Canvas.Rectangle(1, 4, 5, 8);
    }
    Painter.end();
    QCOMPARE(Img.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(Img.pixelColor(5, 1), QColor(Qt::red));
    QCOMPARE(Img.pixelColor(6, 1), QColor(Qt::white));  // the end point
    QCOMPARE(Img.pixelColor(1, 4), QColor(Qt::red));    // outline
    QCOMPARE(Img.pixelColor(4, 7), QColor(Qt::red));    // right and bottom edges are inside
    QCOMPARE(Img.pixelColor(5, 8), QColor(Qt::white));
    QCOMPARE(Img.pixelColor(2, 5), QColor(Qt::blue));   // fill
  }

  void imageListDrawsOnlyStoredImages() {
    TImageList* List = TImageList::Create(nullptr);
    QCOMPARE(List->Width(), 16);
    QImage Red(16, 16, QImage::Format_ARGB32);
    Red.fill(Qt::red);
    QImage Strip(48, 16, QImage::Format_ARGB32);
    Strip.fill(Qt::green);
    QCOMPARE(List->Add(Red), 0);
    // Add cuts a wide picture into pieces of the list's width, 48 / 16 = 3, and returns the index
    // of the first. With the red one before them, the list holds 4.
    QCOMPARE(List->Add(Strip), 1);  // three pictures
    QCOMPARE(List->Count(), 4);
    QVERIFY_THROWS_EXCEPTION(Exception, List->Add(QImage()));

    QImage Img(60, 16, QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter Painter(&Img);
    TCanvas Canvas;
    {
      TCanvasPainting Binding(Canvas, Painter, Rect(0, 0, 60, 16));
      List->Draw(&Canvas, 0, 0, 0);
      // Valid indexes are 0 to 3. Both 4 and -1 must draw nothing, which is why the pixel at 28,8
      // is still white afterwards.
      List->Draw(&Canvas, 20, 0, 4);
      List->Draw(&Canvas, 20, 0, -1);
      List->Draw(&Canvas, 40, 0, 0, false);
    }
    List->Draw(&Canvas, 20, 0, 0);  // not painting: nothing, and no crash
    Painter.end();
    QCOMPARE(Img.pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(Img.pixelColor(28, 8), QColor(Qt::white));
    const QColor Disabled = Img.pixelColor(48, 8);
    // Pure red has red 255 and green 0. The picture drawn as disabled must have lost that colour,
    // leaving equal red and green parts.
    QVERIFY(Disabled != QColor(Qt::red) && Disabled.red() == Disabled.green());
    List->Free();
  }

  // Handlers may leave, join and change the list again while a change is being sent: a link
  // that left before its turn is not told, one that joined hears the next change, a change
  // sent from a handler reaches the links as they are then, and the order stays.
  void linksLeaveAndJoinWhileAChangeIsSent() {
    TImageList* List = TImageList::Create(nullptr);
    QStringList Told;
    TChangeLink A, B, C, D, E;
    // Lets D start a single inner change. Without it D would call List->Change() from within
    // itself without end.
    bool Nested = false;
    A.OnChange = [&](TObject*) {
      Told << "A";
      List->UnRegisterChanges(&C);
      List->RegisterChanges(&E);
    };
    B.OnChange = [&](TObject*) {
      Told << "B";
      List->UnRegisterChanges(&A);
      List->UnRegisterChanges(&B);
    };
    C.OnChange = [&](TObject*) { Told << "C"; };
    D.OnChange = [&](TObject*) {
      Told << "D";
      if (Nested) return;
      Nested = true;
      Told << "(";
      List->Change();
      Told << ")";
    };
    E.OnChange = [&](TObject*) { Told << "E"; };
    List->OnChange = [&](TObject*) { Told << "list"; };
    for (TChangeLink* Link : {&A, &B, &C, &D}) List->RegisterChanges(Link);
    List->Change();
    // A removes C before its turn and adds E, which has to wait. B removes A and itself. D then
    // sends the inner change, which reaches D and E and ends with the list's own OnChange. The
    // outer change resumes after ")" and finishes with "list", without telling E.
    QCOMPARE(Told, (QStringList{"A", "B", "D", "(", "D", "E", "list", ")", "list"}));
    Told.clear();
    List->Change();
    QCOMPARE(Told, (QStringList{"D", "E", "list"}));
    // Links that left have no sender any more. E is still registered, and it loses its sender when
    // the list is freed.
    for (TChangeLink* Link : {&A, &B, &C}) QCOMPARE(Link->Sender(), nullptr);
    List->Free();
    QCOMPARE(E.Sender(), nullptr);
  }

  void destroyingAnImageListClearsItsUsers_data() {
    QTest::addColumn<bool>("ByFree");
    QTest::newRow("Free") << true;
    QTest::newRow("delete") << false;
  }
  void destroyingAnImageListClearsItsUsers() {
    QFETCH(bool, ByFree);
    TImageList* List = TImageList::Create(nullptr);
    // List and user have no owner in common, so the removal notice depends on the FreeNotification
    // call in SetImages.
    TImageUser* User = TImageUser::Create(nullptr);
    TChangeLink Stray;  // registered by someone who never unregisters
    List->RegisterChanges(&Stray);
    User->SetImages(List);
    QImage Img(16, 16, QImage::Format_ARGB32);
    Img.fill(Qt::red);
    List->Add(Img);
    // Joining the list is not reported as a change; the single Add is the only one counted.
    QCOMPARE(User->Changes, 1);
    if (ByFree) List->Free();
    else delete List;
    QCOMPARE(User->Images(), nullptr);
    // Exactly one notice, whether the list went by Free or by a plain delete.
    QCOMPARE(User->Removals, 1);
    QCOMPARE(User->Link.Sender(), nullptr);
    QCOMPARE(Stray.Sender(), nullptr);
    User->Free();
  }

  void formDocksAlignedChildren() {
    TForm* Form = TForm::Create(nullptr);
    Form->SetClientWidth(300);
    Form->SetClientHeight(200);
    // The panel gets its size and parent before the alignment, so SetAlign can dock it at once.
    // Its own width or height survives only where the alignment leaves it free, such as the height
    // of a top panel.
    auto Make = [&](TAlign A, int W, int H) {
      TPanel* P = TPanel::Create(Form);
      P->SetBounds(0, 0, W, H);
      P->SetParent(Form);
      P->SetAlign(A);
      return P;
    };
    // Created first although it gets the space left by the others, so the layout cannot simply
    // follow the order of creation.
    TPanel* Client = Make(TAlign::alClient, 10, 10);
    TPanel* Top = Make(TAlign::alTop, 10, 40);
    TPanel* Bottom = Make(TAlign::alBottom, 10, 20);
    TPanel* Hidden = Make(TAlign::alTop, 10, 25);
    Hidden->Hide();
    TPanel* Left = Make(TAlign::alLeft, 50, 10);
    TPanel* Right = Make(TAlign::alRight, 30, 10);
    TButton* Corner = TButton::Create(Form);
    Corner->SetBounds(200, 150, 80, 30);
    Corner->SetParent(Form);
    // Keeps the gaps to the right and bottom edges: 300 - 280 = 20 and 200 - 180 = 20. Its corner
    // is therefore always at W - 100, H - 50.
    Corner->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
    TEdit* Stretch = TEdit::Create(Form);
    Stretch->SetBounds(60, 50, 100, 20);
    Stretch->SetParent(Form);
    // Held on both sides, it changes width. The gaps are 60 on the left and 300 - 160 = 140 on the
    // right, so the width is W - 200: 100 at first and 200 in the wider form.
    Stretch->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});

    // The client panel gets the rest: 50 + 30 off the width and 40 + 20 off the height. The hidden
    // panel takes no space. A failed comparison returns only from this lambda, so the test goes on
    // to its later checks.
    auto Check = [&](int W, int H) {
      QCOMPARE(QR(Top->BoundsRect()), QRect(0, 0, W, 40));
      QCOMPARE(QR(Bottom->BoundsRect()), QRect(0, H - 20, W, 20));
      QCOMPARE(QR(Left->BoundsRect()), QRect(0, 40, 50, H - 60));
      QCOMPARE(QR(Right->BoundsRect()), QRect(W - 30, 40, 30, H - 60));
      QCOMPARE(QR(Client->BoundsRect()), QRect(50, 40, W - 80, H - 60));
      QCOMPARE(QR(Corner->BoundsRect()), QRect(W - 100, H - 50, 80, 30));
      QCOMPARE(QR(Stretch->BoundsRect()), QRect(60, 50, W - 200, 20));
    };
    Check(300, 200);
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    Check(400, 300);
    Hidden->Show();  // shown, it takes its place under the top panel
    QCOMPARE(QR(Hidden->BoundsRect()), QRect(0, 40, 400, 25));
    // 40 for the top panel plus 25 for the one just shown.
    QCOMPARE(Left->Top(), 65);
    Hidden->Free();  // gone, the others close up
    QCOMPARE(Left->Top(), 40);
    Top->SetHeight(60);  // an aligned control's own size change realigns its siblings
    QCOMPARE(Client->Top(), 60);
    Form->Free();
  }

  void genericFormRecordsHandlerCalls() {
    TForm* Form = ShownForm(200, 100);
    Form->SetName(u"Form1");
    QVERIFY(Form->RecordsHandlers());
    TCheckBox* Box = TCheckBox::Create(Form);
    Box->SetName(u"ShowTabs");
    QCOMPARE(Box->Caption(), WideString(u"ShowTabs"));  // the caption follows the name
    Box->SetParent(Form);
    FindPropInfo(Box, "OnClick")->BindMethod(Box, Form, u"ShowTabsClick", nullptr);
    FindPropInfo(Form, "OnClose")->BindMethod(Form, Form, u"FormClose", nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    QTest::mouseClick(Box->Widget(), Qt::LeftButton, {}, QPoint(6, Box->Height() / 2));
    QVERIFY(Box->Checked());
    Form->Close();
    QCOMPARE(Form->CallLog().Lines(),
             (std::vector<std::string>{"OnClick: ShowTabsClick(ShowTabs)", "OnClose: FormClose(Form1, caHide)"}));
    Form->Free();

    // A derived form binds to what it publishes and refuses other names.
    TMainWin* Win = TMainWin::Create(nullptr);
    QVERIFY(!Win->RecordsHandlers());
    TButton* Button = TButton::Create(Win);
    const TPropInfo* OnClick = FindPropInfo(Button, "OnClick");
    QVERIFY_THROWS_EXCEPTION(Exception, OnClick->BindMethod(Button, Win, u"Nowhere", nullptr));
    OnClick->BindMethod(Button, Win, u"Ping", nullptr);
    Button->SetParent(Win);
    Win->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Win));
    QTest::mouseClick(Button->Widget(), Qt::LeftButton);
    QCOMPARE(Win->Pings, 1);
    Win->Free();
  }

  void formCreatesAfterLoadingAndListsChildren() {
    TForm* Form = TForm::Create(nullptr);
    int Created = 0;
    Form->OnCreate = [&](TObject*) { ++Created; };
    Form->BeginLoading();
    TPanel* Panel = TPanel::Create(Form);
    Panel->SetName(u"Panel1");
    Panel->BeginLoading();
    Panel->SetParentComponent(Form);
    Panel->SetAlign(TAlign::alLeft);
    // Docked at the left, the panel would take the form's client height. It keeps its default
    // until loading ends.
    QCOMPARE(Panel->Height(), TPanel::DefaultHeight);  // nothing is aligned while loading
    TImageList* Images = TImageList::Create(Form);
    TButton* Button = TButton::Create(Form);
    Button->SetParentComponent(Panel);
    QCOMPARE(Panel->Caption(), WideString());  // no caption from the name while loading
    // A button cannot hold other controls. The new one stays owned by the form without a parent,
    // and it appears in neither list of children below.
    QVERIFY_THROWS_EXCEPTION(Exception, TButton::Create(Form)->SetParentComponent(Button));
    Form->Loaded();  // the panel is still loading: no OnCreate yet
    QCOMPARE(Created, 0);
    // The form's own Loaded already aligns its children, even though the panel has not finished
    // loading.
    QCOMPARE(Panel->Height(), Form->ClientHeight());
    Panel->Loaded();
    // Called twice on purpose: OnCreate must run once, however often creation is requested.
    Form->DoCreate();
    Form->DoCreate();
    QCOMPARE(Created, 1);

    std::vector<TComponent*> Top, Inner;
    Form->GetChildren([&](TComponent* C) { Top.push_back(C); }, Form);
    Panel->GetChildren([&](TComponent* C) { Inner.push_back(C); }, Form);
    // The image list comes first although the panel was created before it: components without a
    // visual parent precede the child controls. The button is listed by its panel, not by the
    // form.
    QCOMPARE(Top, (std::vector<TComponent*>{Images, Panel}));
    QCOMPARE(Inner, (std::vector<TComponent*>{Button}));
    QCOMPARE(Button->GetParentComponent(), Panel);
    Form->Free();
  }

  void parentFontFollowsUntilSetOwn() {
    TForm* Form = TForm::Create(nullptr);
    TLabel* Follows = TLabel::Create(Form);
    Follows->SetParent(Form);
    TLabel* Own = TLabel::Create(Form);
    Own->SetParent(Form);
    // Changing the font directly cuts the link to the parent, so the new name given to the form's
    // font does not reach this label.
    Own->Font()->SetStyle({TFontStyle::fsBold});
    QVERIFY(!Own->ParentFont());
    Form->Font()->SetName(u"Quorvel Sans");
    QCOMPARE(Follows->Font()->Name(), WideString(u"Quorvel Sans"));
    QVERIFY(Follows->ParentFont());
    QCOMPARE(Own->Font()->Name(), WideString(TFont::DefaultName));
    QVERIFY(FindPropInfo(Follows, "Font")->IsDefault(Follows));  // a parent's font is not written
    QVERIFY(!FindPropInfo(Own, "Font")->IsDefault(Own));
    Form->Free();
  }

  void plainControlsTakeInput() {
    TForm* Form = ShownForm(300, 100);
    TEdit* Edit = TEdit::Create(Form);
    Edit->SetParent(Form);
    int Changes = 0;
    Edit->OnChange = [&](TObject*) { ++Changes; };
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    QTest::mouseClick(Edit->Widget(), Qt::LeftButton);
    QTest::keyClicks(Edit->Widget(), "ab");
    QCOMPARE(Edit->Text(), WideString(u"ab"));
    // One change for each typed character.
    QCOMPARE(Changes, 2);

    TCheckBox* Box = TCheckBox::Create(Form);
    int Clicks = 0;
    Box->OnClick = [&](TObject*) { ++Clicks; };
    Box->SetChecked(true);  // in code: a click too
    QCOMPARE(Clicks, 1);
    QVERIFY(Box->Widget()->isChecked());
    Form->Free();
  }

  void keysArriveAsVirtualKeys() {
    TForm* Form = ShownForm(100, 100);
    TProbe* P = TProbe::Create(Form);
    P->SetBounds(0, 0, 50, 50);
    P->SetTabStop(true);
    P->SetParent(Form);
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    P->setFocus();
    QTest::keyClick(P, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(P, Qt::Key_Escape);
    // Three clicks give five entries, since QTest also sends Ctrl and Shift as keys of their own.
    // The asterisk arrives as 56, the key for the digit 8, which carries it on a US keyboard.
    QTest::keyClick(P, Qt::Key_Asterisk, Qt::ShiftModifier);
    // The modifier keys themselves arrive too, as on the original platform.
    QCOMPARE(P->Keys, (std::vector<std::string>{"17 [ssCtrl]", "66 [ssCtrl]", "27 []", "16 [ssShift]", "56 [ssShift]"}));
    QCOMPARE(QtKeyToVirtualKey(Qt::Key_Alt), VK_MENU);
    QCOMPARE(QtKeyToVirtualKey(Qt::Key_F5), uint16_t(VK_F1 + 4));
    QCOMPARE(VirtualKeyToQtKey(VK_OEM_PERIOD), int(Qt::Key_Period));
    Form->Free();
  }

  void shortCutText_data() {
    QTest::addColumn<int>("ShortCut");
    QTest::addColumn<QString>("Text");
    // A shortcut is a key code plus modifier bits: 16384 for Ctrl and 66 for B make 16450. Shift
    // adds 8192, so Ctrl+Shift+C is 16384 + 8192 + 67 = 24643.
    QTest::newRow("Ctrl+B") << 16450 << "Ctrl+B";
    QTest::newRow("Ctrl+Shift+C") << 24643 << "Ctrl+Shift+C";
    QTest::newRow("Ctrl+= (an OEM key)") << 16571 << "Ctrl+=";
    QTest::newRow("Ctrl+Shift+.") << 24766 << "Ctrl+Shift+.";
    QTest::newRow("Alt+F4") << int(scAlt | (VK_F1 + 3)) << "Alt+F4";
    QTest::newRow("Enter alone") << int(VK_RETURN) << "Enter";
    QTest::newRow("none") << 0 << "";
  }
  // Checks both directions, so each text in the table must also lead back to the same number.
  void shortCutText() {
    QFETCH(int, ShortCut);
    QFETCH(QString, Text);
    QCOMPARE(QString::fromStdU16String(ShortCutToText(static_cast<TShortCut>(ShortCut))), Text);
    QCOMPARE(int(TextToShortCut(Text.toStdU16String())), ShortCut);
  }

  void textToShortCutIsForgiving() {
    // Neither case nor the order of the modifiers matters. Text with no key, or with an unknown
    // one, gives scNone instead of an exception.
    QCOMPARE(TextToShortCut(u"shift+ctrl+c"), TShortCut(24643));
    QCOMPARE(TextToShortCut(u"Ctrl+"), scNone);
    QCOMPARE(TextToShortCut(u"Ctrl+Bogus"), scNone);
  }

  void popupMenuShowsAtThePointAndClicks() {
    TForm* Form = TForm::Create(nullptr);
    TPopupMenu* Menu = TPopupMenu::Create(Form);
    TMenuItem* One = TMenuItem::Create(Form);
    One->SetCaption(u"One");
    One->SetShortCut(16392);  // Ctrl+Backspace: shown in Qt's words, not as "Ctrl+BkSp"
    One->SetParentComponent(Menu);
    TMenuItem* Line = TMenuItem::Create(Form);
    Line->SetCaption(u"-");
    Menu->Items()->Add(Line);
    TMenuItem* Sub = TMenuItem::Create(Form);
    Sub->SetCaption(u"Sub");
    Menu->Items()->Add(Sub);
    TMenuItem* Two = TMenuItem::Create(Form);
    Two->SetCaption(u"Two");
    Two->SetParentComponent(Sub);
    QCOMPARE(Two->GetParentComponent(), Sub);
    // For an item at the top level the parent is the menu itself, not the root item that Items()
    // returns.
    QCOMPARE(One->GetParentComponent(), Menu);
    // Sub already contains Two, so adding it there would close a circle.
    QVERIFY_THROWS_EXCEPTION(Exception, Two->Add(Sub));

    int Clicked = 0;
    One->OnClick = [&](TObject*) { ++Clicked; };
    QPoint Shown;
    QStringList Texts;
    // Popup returns only after the menu has closed, so the checks on the open menu must be queued
    // beforehand. They run in the menu's own event loop, and the click at their end closes it.
    QTimer::singleShot(0, [&] {
      QMenu* Q = Menu->ActiveMenu();
      QVERIFY(Q);
      QVERIFY(QTest::qWaitForWindowExposed(Q));
      Shown = Q->pos();
      for (QAction* A : Q->actions()) Texts << A->text();
      QTest::mouseClick(Q, Qt::LeftButton, {}, Q->actionGeometry(Q->actions().first()).center());
    });
    Menu->Popup(30, 40);
    QCOMPARE(Shown, QPoint(30, 40));
    // A tab separates the caption from the shortcut text, and the separator line has no text at
    // all.
    QCOMPARE(Texts, (QStringList{"One\tCtrl+Backspace", "", "Sub"}));
    QCOMPARE(Clicked, 1);
    QCOMPARE(Menu->ActiveMenu(), nullptr);

    Sub->Free();  // takes its sub-item along
    QCOMPARE(Menu->Items()->Count(), 2);
    QCOMPARE(Form->FindComponent(u"Two"), nullptr);
    // The menu, One and the separator remain. Sub and Two have left the form's component list as
    // well as the menu.
    QCOMPARE(Form->ComponentCount(), 3);
    Form->Free();
  }

  void popupMenuImagesKeepTheirIcons() {
    // A picture made from an icon drops down with the icon, so a dense screen shows its larger
    // size; a plain picture shows as it is.
    TForm* Form = TForm::Create(nullptr);
    TImageList* List = TImageList::Create(Form);
    QIcon Icon;
    for (int Size : {16, 32}) {
      QPixmap P(Size, Size);
      P.fill(Size == 16 ? Qt::green : Qt::blue);
      Icon.addPixmap(P);
    }
    List->AddIcon(Icon);
    QPixmap Plain(16, 16);
    Plain.fill(Qt::red);
    List->Add(Plain);
    TPopupMenu* Menu = TPopupMenu::Create(Form);
    Menu->SetImages(List);
    for (int I = 0; I < 2; ++I) {
      TMenuItem* Item = TMenuItem::Create(Form);
      Item->SetCaption(I == 0 ? u"Icon" : u"Picture");
      Item->SetImageIndex(I);
      Menu->Items()->Add(Item);
    }
    QList<QIcon> Shown;
    QTimer::singleShot(0, [&] {
      QMenu* Q = Menu->ActiveMenu();
      QVERIFY(Q);
      for (QAction* A : Q->actions()) Shown << A->icon();
      Q->close();
    });
    Menu->Popup(30, 40);
    QCOMPARE(Shown.size(), 2);
    const QImage Dense = Shown[0].pixmap(QSize(16, 16), 2.0).toImage();
    QCOMPARE(Dense.size(), QSize(32, 32));
    QCOMPARE(Dense.pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(Shown[1].pixmap(QSize(16, 16), 1.0).toImage().pixelColor(5, 5), QColor(Qt::red));
    Form->Free();
  }

  void monitorWorkAreaOfTheNearestScreen() {
    const QRect A = QGuiApplication::primaryScreen()->availableGeometry();
    // Built from width and height because QRect::right() is one less than left plus width, while
    // TRect keeps exclusive edges.
    const TRect Expected = Bounds(A.x(), A.y(), A.width(), A.height());
    QCOMPARE(MonitorWorkArea({A.x() + 5, A.y() + 5}), Expected);
    // Far off every monitor the nearest one answers.
    QCOMPARE(MonitorWorkArea({A.right() + 100000, A.bottom() + 100000}), Expected);
    QCOMPARE(MonitorWorkArea({-100000, -100000}), Expected);
  }

  void exceptionsInHandlersAreReported() {
    TForm* Form = ShownForm(100, 100);
    TButton* Button = TButton::Create(Form);
    Button->SetParent(Form);
    // The click reaches this handler through Qt's event delivery, which exceptions must not cross.
    // The framework has to catch it first and pass it to Application()->OnException.
    Button->OnClick = [](TObject*) { throw Exception(u"boom"); };
    std::string Reported;
    TObject* From = nullptr;
    Application()->OnException = [&](TObject* Sender, const std::exception& E) {
      From = Sender;
      Reported = E.what();
    };
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    QTest::mouseClick(Button->Widget(), Qt::LeftButton);
    // The application object outlives this test and the handler refers to its locals. It is
    // cleared before the comparisons, because a failed one returns early.
    Application()->OnException = nullptr;
    QCOMPARE(Reported, std::string("boom"));
    QCOMPARE(From, static_cast<TObject*>(Button));
    Form->Free();
  }
};

// Creates a full QApplication, which widgets need before the first of them is built.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
