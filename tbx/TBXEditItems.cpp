// Sections: helpers · TTBXEditItem · TTBXEditItemViewer (measuring, painting, the in-place
// editor) · TTBXSpinEditItem · TTBXDropDownItem · TTBXComboBoxItem.

#include <VeskRibbon/TBXEditItems.h>

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/TBXLists.h>
#include <VeskRibbon/TBXThemes.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace vesk {

namespace {

enum {
  PopupImageColumn = 24,  // as menu items: the field starts after the image column
  CaptionGap = 4,         // between the caption and the field
  MaxIntDigits = 12,
};

// A held spin half steps again after the platform's spin-box delay, then at its rate (ms).
int RepeatDelay() { return std::max(1, QApplication::style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold)); }
int RepeatInterval() { return std::max(1, QApplication::style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate)); }

int FrameWidth() { return ThemeMetric(tmeEditFrameWidth, 1); }
int MarginHorz() { return ThemeMetric(tmeEditTextMarginHorz, 2); }
int MarginVert() { return ThemeMetric(tmeEditTextMarginVert, 2); }

// Ends the editor's edit on Enter, Escape and focus loss, and passes other keys to the item.
class TEditorWatch : public QObject {
public:
  TEditorWatch(QLineEdit* Editor, TTBXEditItemViewer* Viewer) : QObject(Editor), FViewer(Viewer) {
    Editor->installEventFilter(this);
  }
  void Detach() { FViewer = nullptr; }

  bool eventFilter(QObject*, QEvent* Event) override {
    if (!FViewer) return false;
    TTBXEditItemViewer* V = FViewer;
    if (Event->type() == QEvent::FocusOut) {
      GuardEvent(nullptr, [&] { V->EndEdit(true); });
      return false;
    }
    if (Event->type() != QEvent::KeyPress) return false;
    auto* Key = static_cast<QKeyEvent*>(Event);
    switch (Key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        GuardEvent(nullptr, [&] { V->EndEdit(true); });
        return true;
      case Qt::Key_Escape:
        GuardEvent(nullptr, [&] { V->EndEdit(false); });
        return true;
      default: {
        bool Used = false;
        const uint16_t VK = QtKeyToVirtualKey(Key->key(), Key->modifiers() & Qt::KeypadModifier);
        GuardEvent(nullptr, [&] { Used = V->EditItem()->EditorKey(VK); });
        if (Used && V->Editor()) {
          V->Editor()->setText(QString::fromStdU16String(V->EditItem()->DisplayText()));
          V->Editor()->selectAll();
        }
        // Up and Down belong to the editor even when the item has no use for them: passed on,
        // they would reach the menu or toolbar holding it and move its selection.
        return Used || VK == VK_UP || VK == VK_DOWN;
      }
    }
  }

private:
  TTBXEditItemViewer* FViewer;
};

}  // namespace

// ---------------------------------------------------------------------------
// TTBXEditItem
// ---------------------------------------------------------------------------

static void DefineEditItem(TPropList& L) {
  TPropBuilder<TTBXEditItem>(L)
      .Inherit(TTBXItem::StaticClass())
      .Hide({"AutoCheck", "Checked", "GroupIndex", "RadioItem", "OnClick"})
      .Str("EditCaption", &TTBXEditItem::EditCaption, &TTBXEditItem::SetEditCaption)
      .Ord("EditWidth", &TTBXEditItem::EditWidth, &TTBXEditItem::SetEditWidth, TTBXEditItem::DefaultEditWidth)
      .Range(0, TTBXEditItem::MaxEditWidth)
      .Ord("MaxLength", &TTBXEditItem::MaxLength, &TTBXEditItem::SetMaxLength, 0)
      .Range(0, INT_MAX)
      .Str("Text", &TTBXEditItem::Text, &TTBXEditItem::SetText)
      .Event("OnAcceptText", &TTBXEditItem::OnAcceptText)
      .Event("OnChange", &TTBXEditItem::OnChange);
}
VESK_IMPLEMENT_COMPONENT(TTBXEditItem, TTBXItem, DefineEditItem)

TTBXEditItem::TTBXEditItem(TComponent* AOwner) : TTBXItem(AOwner) {}

void TTBXEditItem::SetText(const WideString& Value) {
  if (Value == FText) return;
  FText = Value;
  Changed(false);
  OnChange(this);
}

void TTBXEditItem::SetEditCaption(const WideString& Value) {
  if (Value == FEditCaption) return;
  FEditCaption = Value;
  Changed(true);
}

void TTBXEditItem::SetEditWidth(int Value) {
  Value = std::clamp(Value, 0, int(MaxEditWidth));
  if (Value == FEditWidth) return;
  FEditWidth = Value;
  Changed(true);
}

bool TTBXEditItem::DoAcceptText(WideString& NewText) {
  bool Accept = true;
  OnAcceptText(this, NewText, Accept);
  return Accept;
}

TTBItemViewerClass TTBXEditItem::GetItemViewerClass(TTBView*) const { return ViewerClassOf<TTBXEditItemViewer>(); }

// ---------------------------------------------------------------------------
// TTBXEditItemViewer
// ---------------------------------------------------------------------------

TTBXEditItemViewer::TTBXEditItemViewer(TTBView* AView, TTBCustomItem* AItem) : TTBItemViewer(AView, AItem) {}

TTBXEditItemViewer::~TTBXEditItemViewer() {
  // The viewer may go from inside the timer's own step (a handler freeing the item).
  if (FRepeat) {
    FRepeat->stop();
    FRepeat.release()->deleteLater();
  }
  if (QLineEdit* E = FEditor.data()) {
    // The editor may be the widget whose event runs now.
    for (QObject* C : E->children())
      if (auto* W = dynamic_cast<TEditorWatch*>(C)) W->Detach();
    E->hide();
    E->deleteLater();
  }
}

int TTBXEditItemViewer::CaptionLeft() const {
  return IsToolbarStyle() ? 0 : PopupImageColumn + ThemeMetric(tmePopupImageCaptionGap, 3);
}

int TTBXEditItemViewer::FieldLeft(TCanvas* Canvas) const {
  int X = CaptionLeft();
  const WideString& Caption = EditItem()->EditCaption();
  if (!Caption.empty() && Canvas) X += Canvas->TextWidth(StripMnemonic(Caption)) + CaptionGap;
  return X;
}

void TTBXEditItemViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) {
  const int TextH = Canvas->TextExtent(u"Wg").cy;
  FCaptionWidth = FieldLeft(Canvas);
  const int Indent = IsToolbarStyle() ? 0 : ThemeMetric(tmeEditPopupRightIndent, 1);
  AWidth = FCaptionWidth + EditItem()->EditWidth() + Indent;
  AHeight = TextH + 2 * (FrameWidth() + MarginVert()) + 2;
}

TRect TTBXEditItemViewer::FieldRect() const {
  const TRect B = BoundsRect();
  const int Indent = IsToolbarStyle() ? 0 : ThemeMetric(tmeEditPopupRightIndent, 1);
  const int Right = std::max(FCaptionWidth, B.Width() - Indent);
  return Rect(FCaptionWidth, 1, Right, std::max(1, B.Height() - 1));
}

void TTBXEditItemViewer::Paint(TCanvas* Canvas, const TRect& R, bool IsSelected, bool IsPushed, bool) {
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  TTBXEditItem* Item = EditItem();
  TThemeItemState S{};
  S.ViewKind = View()->ViewKind();
  S.ItemFlags = tifAppActive | (IsToolbarStyle() ? tifToolbarStyle : 0);
  S.Enabled = Item->Enabled();
  S.Hover = IsSelected || Editing() ? (S.Enabled ? thHot : thKeyboardDisabled) : thNone;
  if (!IsToolbarStyle()) {
    TThemeItemState Back = S;
    Back.Hover = thNone;  // the field shows the hot state, not the row
    Theme->DrawMenuItemBack(Canvas, R, Back);
  }
  const TRect F = FieldRect().Offset(R.Left, R.Top);
  if (!Item->EditCaption().empty())
    Theme->DrawItemText(Canvas, Rect(R.Left + CaptionLeft(), R.Top, F.Left - CaptionGap, R.Bottom), S,
                        Item->EditCaption(), DT_SINGLELINE | DT_VCENTER | DT_LEFT, false);
  TThemeEditState E{};
  E.RightButtonWidth = Item->ButtonWidth();
  E.RightButton.Kind = Item->ButtonKind();
  E.RightButton.Flags = S.Enabled ? 0 : ebfDisabled;
  if (S.Enabled) {
    // A part looks pressed only while the view holds the viewer down.
    const int Pressed = IsPushed ? FPressedPart : int(sbpNone);
    if (FHotPart == sbpUpper) E.RightButton.Flags |= ebfUpHot;
    if (FHotPart == sbpLower) E.RightButton.Flags |= ebfDownHot;
    if (Pressed == sbpUpper) E.RightButton.Flags |= ebfUpPressed;
    if (Pressed == sbpLower) E.RightButton.Flags |= ebfDownPressed;
  }
  TThemeItemState FieldState = S;
  FieldState.ItemFlags |= tifEditField;
  Theme->DrawEditBorder(Canvas, F, FieldState, E);
  if (Editing()) return;  // the editor shows the text
  const int FW = FrameWidth();
  const TRect T = Rect(F.Left + FW + MarginHorz(), F.Top + FW, F.Right - FW - MarginHorz() - E.RightButtonWidth, F.Bottom - FW);
  Theme->DrawItemText(Canvas, T, FieldState, Item->DisplayText(),
                      DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS, false);
}

TCursor TTBXEditItemViewer::GetCursor(TPoint P) {
  const TRect F = FieldRect();
  return F.Contains(P) && !IsPtInSideButton(P.X, P.Y) ? TCursor::crIBeam : TCursor::crDefault;
}

bool TTBXEditItemViewer::IsPtInButtonPart(int X, int Y) const {
  // Only a button that opens the subitems is the part the view opens a popup for.
  return (Item()->ItemStyle() & tbisSubmenu) && IsPtInSideButton(X, Y);
}

TRect TTBXEditItemViewer::SideButtonRect() const {
  const TRect F = FieldRect();
  return Rect(std::max(F.Left, F.Right - EditItem()->ButtonWidth()), F.Top, F.Right, F.Bottom);
}

bool TTBXEditItemViewer::IsPtInSideButton(int X, int Y) const {
  return EditItem()->ButtonWidth() > 0 && SideButtonRect().Contains({X, Y});
}

int TTBXEditItemViewer::SideButtonPart(int X, int Y) const {
  if (!IsPtInSideButton(X, Y)) return sbpNone;
  const TRect F = FieldRect();
  return Y - F.Top < F.Height() / 2 ? sbpUpper : sbpLower;
}

void TTBXEditItemViewer::SetButtonParts(int Hot, int Pressed) {
  if (Pressed == sbpNone && FRepeat) FRepeat->stop();
  if (Hot == FHotPart && Pressed == FPressedPart) return;
  FHotPart = Hot;
  FPressedPart = Pressed;
  InvalidateRect(SideButtonRect());
}

void TTBXEditItemViewer::RepeatStep() {
  // The press ended without a release reaching the viewer (the view let go of it).
  if (FPressedPart == sbpNone || View()->Pushed() != this || !EditItem()->Enabled()) {
    SetButtonParts(FHotPart, sbpNone);
    return;
  }
  FRepeat->setInterval(RepeatInterval());
  // Moved off the half it pressed, the button waits for the pointer to come back.
  if (FHotPart != FPressedPart) return;
  const TRect F = FieldRect();
  EditItem()->ButtonPressed(FPressedPart == sbpUpper ? 0 : F.Height() - 1, F.Height());
}

void TTBXEditItemViewer::Leaving() {
  TTBItemViewer::Leaving();
  SetButtonParts(sbpNone, sbpNone);
}

void TTBXEditItemViewer::MouseMove(int X, int Y) { SetButtonParts(SideButtonPart(X, Y), FPressedPart); }

void TTBXEditItemViewer::MouseDown(TShiftState, int X, int Y, bool& Handled) {
  Handled = true;  // a press never clicks an edit item
  if (!EditItem()->Enabled()) return;
  if (IsPtInSideButton(X, Y)) {
    // The view holds the viewer down until the release, so that the part shows pressed.
    Handled = false;
    SetButtonParts(SideButtonPart(X, Y), SideButtonPart(X, Y));
    if (EditItem()->ButtonKind() == ebkSpin) {
      // Held down, a spin half steps on and on, as spin boxes do.
      if (!FRepeat) {
        FRepeat = std::make_unique<QTimer>();
        QObject::connect(FRepeat.get(), &QTimer::timeout, [this] { GuardEvent(nullptr, [this] { RepeatStep(); }); });
      }
      FRepeat->start(RepeatDelay());
    }
    // Last: the item's handlers may free the item, and this viewer with it.
    EditItem()->ButtonPressed(Y - FieldRect().Top, FieldRect().Height());
    return;
  }
  if (FieldRect().Contains({X, Y})) BeginEdit();
}

void TTBXEditItemViewer::MouseUp(int X, int Y, bool& Handled) {
  Handled = true;  // nor does a release
  SetButtonParts(SideButtonPart(X, Y), sbpNone);
}

bool TTBXEditItemViewer::MouseWheel(int WheelDelta, int, int) {
  if (WheelDelta == 0 || !EditItem()->Enabled()) return false;
  const bool Used = EditItem()->EditorKey(WheelDelta > 0 ? VK_UP : VK_DOWN);
  if (Used && Editing()) FEditor->setText(QString::fromStdU16String(EditItem()->DisplayText()));
  return Used;
}

void TTBXEditItemViewer::KeyDown(uint16_t& Key, TShiftState) {
  if (!EditItem()->Enabled()) return;
  // Enter on a selected edit item opens its editor rather than clicking it.
  if (Key == VK_RETURN || Key == VK_SPACE) {
    BeginEdit();
    Key = 0;
    return;
  }
  // A toolbar has no use for Up and Down: they go to the item (a spin edit steps, a combo box
  // moves its choice). In a menu they move the selection.
  if ((Key == VK_UP || Key == VK_DOWN) && !View()->IsPopup() && EditItem()->EditorKey(Key)) Key = 0;
}

void TTBXEditItemViewer::BeginEdit() {
  QWidget* Host = View()->Host()->HostWidget();
  if (!Host || Editing()) return;
  TTBXTheme* Theme = CurrentTheme();
  const TRect F = FieldRect().Offset(BoundsRect().Left, BoundsRect().Top);
  const int FW = FrameWidth();
  auto* E = new QLineEdit(Host);
  E->setFrame(false);
  E->setTextMargins(MarginHorz(), 0, 0, 0);
  E->setGeometry(F.Left + FW, F.Top + FW, std::max(1, F.Width() - 2 * FW - EditItem()->ButtonWidth()),
                 std::max(1, F.Height() - 2 * FW));
  if (Theme) {
    TThemeItemState S{};
    S.ItemFlags = tifEditField;
    S.Enabled = true;
    S.Hover = thHot;
    QPalette P = E->palette();
    P.setColor(QPalette::Base, ColorToQColor(Theme->QueryItemBackColor(S)));
    P.setColor(QPalette::Text, ColorToQColor(Theme->QueryItemTextColor(S)));
    E->setPalette(P);
  }
  if (EditItem()->MaxLength() > 0) E->setMaxLength(EditItem()->MaxLength());
  E->setText(QString::fromStdU16String(EditItem()->Text()));
  E->selectAll();
  new TEditorWatch(E, this);
  FFocusBefore = QApplication::focusWidget();
  FEditor = E;
  E->show();
  E->setFocus(Qt::MouseFocusReason);
  Invalidate();
}

void TTBXEditItemViewer::EndEdit(bool Accept) {
  QLineEdit* E = FEditor.data();
  if (!E || FEnding) return;
  FEnding = true;
  struct TEnding {
    bool& Flag;
    ~TEnding() { Flag = false; }
  } Guard{FEnding};
  WideString NewText = E->text().toStdU16String();
  FEditor.clear();
  for (QObject* C : E->children())
    if (auto* W = dynamic_cast<TEditorWatch*>(C)) W->Detach();
  // The focus goes back to where it was before the edit (the toolbar or menu that opened the
  // editor from the keyboard, or the user's document), not on along the tab chain.
  if (E->hasFocus()) {
    if (FFocusBefore && FFocusBefore->isVisible()) FFocusBefore->setFocus(Qt::OtherFocusReason);
    else E->clearFocus();
  }
  FFocusBefore.clear();
  E->hide();
  E->deleteLater();  // its own key or focus event may be running
  Invalidate();
  if (Accept && EditItem()->DoAcceptText(NewText)) EditItem()->SetText(NewText);
}

// ---------------------------------------------------------------------------
// TTBXSpinEditItem
// ---------------------------------------------------------------------------

static void DefineSpinEditItem(TPropList& L) {
  TPropBuilder<TTBXSpinEditItem>(L)
      .Inherit(TTBXEditItem::StaticClass())
      .Hide({"Text"})
      .Ord("Increment", &TTBXSpinEditItem::Increment, &TTBXSpinEditItem::SetIncrement, 1)
      .Ord("MaxValue", &TTBXSpinEditItem::MaxValue, &TTBXSpinEditItem::SetMaxValue, 0)
      .Ord("MinValue", &TTBXSpinEditItem::MinValue, &TTBXSpinEditItem::SetMinValue, 0)
      .Str("Postfix", &TTBXSpinEditItem::Postfix, &TTBXSpinEditItem::SetPostfix)
      .Str("Prefix", &TTBXSpinEditItem::Prefix, &TTBXSpinEditItem::SetPrefix)
      .Ord("SpaceAfterPrefix", &TTBXSpinEditItem::SpaceAfterPrefix, &TTBXSpinEditItem::SetSpaceAfterPrefix, 1)
      .Ord("SpaceBeforePostfix", &TTBXSpinEditItem::SpaceBeforePostfix, &TTBXSpinEditItem::SetSpaceBeforePostfix, 1)
      .Ord("Value", &TTBXSpinEditItem::Value, &TTBXSpinEditItem::SetValue, 0)
      .Event("OnValueChange", &TTBXSpinEditItem::OnValueChange);
}
VESK_IMPLEMENT_COMPONENT(TTBXSpinEditItem, TTBXEditItem, DefineSpinEditItem)

TTBXSpinEditItem::TTBXSpinEditItem(TComponent* AOwner) : TTBXEditItem(AOwner) { UpdateText(); }

int TTBXSpinEditItem::Clamp(int V) const { return FMaxValue > FMinValue ? std::clamp(V, FMinValue, FMaxValue) : V; }

WideString TTBXSpinEditItem::FormatValue(int V) const {
  WideString S = FPrefix;
  if (!FPrefix.empty() && FSpaceAfterPrefix) S += u' ';
  S += IntToStr(V);
  if (!FPostfix.empty() && FSpaceBeforePostfix) S += u' ';
  return S + FPostfix;
}

void TTBXSpinEditItem::UpdateText() { TTBXEditItem::SetText(FormatValue(FValue)); }

void TTBXSpinEditItem::SetText(const WideString& Value) {
  // The text follows the value: a number sets it, anything else leaves both as they are.
  int V = 0;
  if (ParseText(Value, V)) SetValue(V);
}

void TTBXSpinEditItem::SetValue(int Value) {
  // While loading the limits may come later: Loaded holds the value to them.
  if (!IsLoading()) Value = Clamp(Value);
  if (Value == FValue) return;
  FValue = Value;
  UpdateText();
  OnValueChange(this);
}

void TTBXSpinEditItem::SetMinValue(int Value) {
  FMinValue = Value;
  if (!IsLoading()) SetValue(FValue);
}

void TTBXSpinEditItem::SetMaxValue(int Value) {
  FMaxValue = Value;
  if (!IsLoading()) SetValue(FValue);
}

void TTBXSpinEditItem::SetPrefix(const WideString& Value) {
  FPrefix = Value;
  UpdateText();
}

void TTBXSpinEditItem::SetPostfix(const WideString& Value) {
  FPostfix = Value;
  UpdateText();
}

void TTBXSpinEditItem::SetSpaceAfterPrefix(bool Value) {
  FSpaceAfterPrefix = Value;
  UpdateText();
}

void TTBXSpinEditItem::SetSpaceBeforePostfix(bool Value) {
  FSpaceBeforePostfix = Value;
  UpdateText();
}

void TTBXSpinEditItem::Step(int Steps) {
  const long long V = static_cast<long long>(FValue) + static_cast<long long>(Steps) * FIncrement;
  SetValue(static_cast<int>(std::clamp<long long>(V, INT_MIN, INT_MAX)));
}

bool TTBXSpinEditItem::ParseText(const WideString& S, int& Out) const {
  size_t B = 0;
  size_t E = S.size();
  const auto Trim = [&] {
    while (B < E && S[B] == u' ') ++B;
    while (E > B && S[E - 1] == u' ') --E;
  };
  Trim();
  if (!FPrefix.empty() && S.compare(B, FPrefix.size(), FPrefix) == 0) B += FPrefix.size();
  if (!FPostfix.empty() && E - B >= FPostfix.size() && S.compare(E - FPostfix.size(), FPostfix.size(), FPostfix) == 0)
    E -= FPostfix.size();
  Trim();
  size_t I = B;
  const bool Negative = I < E && S[I] == u'-';
  if (I < E && (S[I] == u'-' || S[I] == u'+')) ++I;
  if (I == E || E - I > MaxIntDigits) return false;
  long long V = 0;
  for (; I < E; ++I) {
    if (S[I] < u'0' || S[I] > u'9') return false;
    V = V * 10 + (S[I] - u'0');
  }
  if (Negative) V = -V;
  if (V < INT_MIN || V > INT_MAX) return false;
  Out = static_cast<int>(V);
  return true;
}

bool TTBXSpinEditItem::DoAcceptText(WideString& NewText) {
  int V = 0;
  if (!ParseText(NewText, V)) return false;  // not a number: the value stays
  NewText = FormatValue(Clamp(V));
  if (!TTBXEditItem::DoAcceptText(NewText)) return false;
  if (!ParseText(NewText, V)) return false;
  SetValue(V);
  return false;  // SetValue wrote the text
}

int TTBXSpinEditItem::ButtonWidth() const { return ThemeMetric(tmeEditButtonWidth, 14); }

void TTBXSpinEditItem::ButtonPressed(int Y, int Height) { Step(Y < Height / 2 ? 1 : -1); }

bool TTBXSpinEditItem::EditorKey(uint16_t Key) {
  if (Key != VK_UP && Key != VK_DOWN) return false;
  Step(Key == VK_UP ? 1 : -1);
  return true;
}

// ---------------------------------------------------------------------------
// TTBXDropDownItem
// ---------------------------------------------------------------------------

static void DefineDropDownItem(TPropList& L) {
  TPropBuilder<TTBXDropDownItem>(L)
      .Inherit(TTBXEditItem::StaticClass())
      .Ref("LinkSubitems", &TTBCustomItem::LinkSubitems, &TTBCustomItem::SetLinkSubitems)
      .Ref("SubMenuImages", &TTBCustomItem::SubMenuImages, &TTBCustomItem::SetSubMenuImages);
}
VESK_IMPLEMENT_COMPONENT(TTBXDropDownItem, TTBXEditItem, DefineDropDownItem)

TTBXDropDownItem::TTBXDropDownItem(TComponent* AOwner) : TTBXEditItem(AOwner) {
  // The field is the item's own part; only the button opens the subitems.
  SetItemStyle(ItemStyle() | tbisSubmenu | tbisCombo);
}

int TTBXDropDownItem::ButtonWidth() const { return ThemeMetric(tmeEditButtonWidth, 14); }

TTBPopupWindowClass TTBXDropDownItem::GetPopupWindowClass() const { return PopupWindowClassOf<TTBXEditPopupWindow>(); }

TTBXEditPopupWindow::TTBXEditPopupWindow(TTBPopupChain* AChain, TTBCustomItem* AItem, TTBView* AParentView)
    : TTBXPopupWindow(AChain, AItem, AParentView) {
  View()->SetViewKind(tvkEditPopup);
  // A drop-down list is at least as wide as its field.
  SetAtLeastOpenerWide(true);
}

// ---------------------------------------------------------------------------
// TTBXComboBoxItem
// ---------------------------------------------------------------------------

static void DefineComboBoxItem(TPropList& L) {
  TPropBuilder<TTBXComboBoxItem>(L)
      .Inherit(TTBXDropDownItem::StaticClass())
      .Hide({"LinkSubitems"})
      .Sub("Strings", &TTBXComboBoxItem::Strings)
      .Ord("ItemIndex", &TTBXComboBoxItem::ItemIndex, &TTBXComboBoxItem::SetItemIndex, -1)
      .Ord("MaxVisibleItems", &TTBXComboBoxItem::MaxVisibleItems, &TTBXComboBoxItem::SetMaxVisibleItems, 8)
      .Event("OnItemClick", &TTBXComboBoxItem::OnItemClick);
}
VESK_IMPLEMENT_COMPONENT(TTBXComboBoxItem, TTBXDropDownItem, DefineComboBoxItem)

TTBXComboBoxItem::TTBXComboBoxItem(TComponent* AOwner) : TTBXDropDownItem(AOwner) {
  // The list has no owner, so descriptions never write it; the item frees it with its children.
  FList = TTBXStringList::Create(nullptr);
  // Without rows the button opens nothing rather than an empty box.
  FList->SetHideWhenEmpty(true);
  Add(FList);
  FList->OnChange = [this](TObject*) {
    const int I = FList->ItemIndex();
    if (I >= 0) SetText(FList->Strings()->Strings(I));
    OnItemClick(this);
  };
}

TTBXComboBoxItem::~TTBXComboBoxItem() = default;

TStringList* TTBXComboBoxItem::Strings() const { return FList->Strings(); }
int TTBXComboBoxItem::ItemIndex() const { return FList->ItemIndex(); }
void TTBXComboBoxItem::SetItemIndex(int Value) {
  FList->SetItemIndex(Value);
  if (FList->ItemIndex() >= 0) SetText(FList->Strings()->Strings(FList->ItemIndex()));
}

bool TTBXComboBoxItem::EditorKey(uint16_t Key) {
  if (Key != VK_UP && Key != VK_DOWN) return false;
  // Up and Down choose the row before or after the chosen one, stopping at the ends; with no
  // row chosen, Down chooses the first.
  const int Count = Strings()->Count();
  const int Old = ItemIndex();
  const int Step = Key == VK_DOWN ? 1 : -1;
  const int New = Old < 0 ? (Step > 0 && Count > 0 ? 0 : -1) : std::clamp(Old + Step, 0, Count - 1);
  if (New != Old && New >= 0) {
    SetItemIndex(New);
    OnItemClick(this);
  }
  return true;
}

int TTBXComboBoxItem::MaxVisibleItems() const { return FList->MaxVisibleItems(); }
void TTBXComboBoxItem::SetMaxVisibleItems(int Value) { FList->SetMaxVisibleItems(Value); }

}  // namespace vesk
