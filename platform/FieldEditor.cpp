#include <VeskRibbon/FieldEditor.h>

#include <VeskRibbon/Forms.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace vesk {

namespace {
QString Q(const WideString& S) { return QString::fromStdU16String(S); }

/// The keys a field may want before its editor: those that end, move or step the edit.
bool FieldKey(int Key) {
  switch (Key) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_Tab: case Qt::Key_Backtab:
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}
}  // namespace

/// Watches the editor's keys and focus for its field; a child of the editor widget.
class TFieldEditor::TWatch : public QObject {
public:
  TWatch(QLineEdit* Edit, TFieldEditor* Owner) : QObject(Edit), FOwner(Owner) { Edit->installEventFilter(this); }
  void Detach() { FOwner = nullptr; }
  TFieldEditor* Owner() const { return FOwner; }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (!FOwner) return false;
    switch (Event->type()) {
      case QEvent::ShortcutOverride: {
        // Enter, Escape and Tab belong to the field while it is edited, not to the window's
        // shortcuts.
        auto* K = static_cast<QKeyEvent*>(Event);
        if (FieldKey(K->key()) && !(K->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) K->accept();
        return false;
      }
      case QEvent::KeyPress: {
        auto* K = static_cast<QKeyEvent*>(Event);
        // Enter goes through the editor first (returnPressed, editingFinished) and reaches the
        // field from its returnPressed. The line edit leaves the key unaccepted, for a dialog's
        // default button; the field is that button here, so the key goes no further (the host
        // would take it as its own Enter and click the item it has selected).
        if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
          Watched->event(Event);
          Event->accept();
          return true;
        }
        if (!FieldKey(K->key()) || !FOwner->OnKey) return false;
        uint16_t VK = K->key() == Qt::Key_Backtab ? VK_TAB : QtKeyToVirtualKey(K->key(), K->modifiers() & Qt::KeypadModifier);
        TShiftState Shift = ShiftStateFromQt(K->modifiers());
        if (K->key() == Qt::Key_Backtab) Shift.Include(TShiftStateFlag::ssShift);
        bool Used = false;
        // The handler may free the field, and this editor with it.
        const QPointer<QObject> Alive(this);
        GuardEvent(nullptr, [&] { Used = FOwner->OnKey(VK, Shift); });
        if (!Alive) return true;
        // Tab never moves the focus along the window's chain from a field: it stays or goes
        // where the field sends it.
        return Used || K->key() == Qt::Key_Tab || K->key() == Qt::Key_Backtab;
      }
      case QEvent::EnabledChange: {
        // Only the widget's own state: a host disabled disables it too, and says so itself.
        auto* E = static_cast<QWidget*>(Watched);
        const bool Own = !E->testAttribute(Qt::WA_ForceDisabled);
        if (Own != FLastOwn && FOwner->OnEnabledChanged) GuardEvent(nullptr, [&] { FOwner->OnEnabledChanged(Own); });
        FLastOwn = Own;
        return false;
      }
      case QEvent::FocusOut: {
        auto* F = static_cast<QFocusEvent*>(Event);
        // The editor's own context menu, or another window made active, leaves the edit open.
        if (F->reason() == Qt::PopupFocusReason || F->reason() == Qt::ActiveWindowFocusReason) return false;
        if (FOwner->IsOpen() && FOwner->OnFocusLost) GuardEvent(nullptr, [&] { FOwner->OnFocusLost(); });
        return false;
      }
      default:
        return false;
    }
  }

private:
  TFieldEditor* FOwner;
  bool FLastOwn = true;
};

TFieldEditor::TFieldEditor() = default;

TFieldEditor::~TFieldEditor() {
  QLineEdit* E = FEdit.data();
  if (!E) return;
  if (FWatch) FWatch->Detach();
  QObject::disconnect(E, nullptr, nullptr, nullptr);
  E->hide();
  // One of the editor's own events (a key that freed the field) may be running.
  E->deleteLater();
}

void TFieldEditor::EnsureWidget() const {
  if (FEdit) return;
  auto* E = new QLineEdit();
  E->setFrame(false);
  E->hide();
  E->setAttribute(Qt::WA_MacShowFocusRect, false);
  FEdit = E;
  FWatch = new TWatch(E, const_cast<TFieldEditor*>(this));
  QObject::connect(E, &QLineEdit::textEdited, [this] {
    if (!FSettingText && OnEdited) GuardEvent(nullptr, [this] { OnEdited(); });
  });
  QObject::connect(E, &QLineEdit::returnPressed, [this] {
    if (OnKey) GuardEvent(nullptr, [this] { OnKey(VK_RETURN, {}); });
  });
  QObject::connect(E, &QLineEdit::textChanged, [this] {
    if (!FSettingText && OnTextChanged) GuardEvent(nullptr, [this] { OnTextChanged(); });
  });
}

QLineEdit* TFieldEditor::Widget() const {
  EnsureWidget();
  return FEdit.data();
}

void TFieldEditor::Open(QWidget* Host, const TRect& R, const TPoint* CaretAt) {
  if (!Host) throw Exception(u"A field editor needs a window to open in");
  EnsureWidget();
  QLineEdit* E = FEdit.data();
  if (E->parentWidget() != Host) E->setParent(Host);
  // From another field's editor (Tab), the focus goes back where it was before that one.
  QWidget* Before = QApplication::focusWidget();
  TWatch* Other = nullptr;
  if (Before && Before != E)
    for (QObject* C : Before->children())
      if ((Other = dynamic_cast<TWatch*>(C))) break;
  if (Other && Other->Owner()) FFocusBefore = Other->Owner()->FFocusBefore;
  else FFocusBefore = Before != E ? Before : nullptr;
  SetBounds(R);
  E->show();
  E->raise();
  if (CaretAt) E->setCursorPosition(E->cursorPositionAt(QPoint(CaretAt->X - R.Left, CaretAt->Y - R.Top)));
  else E->selectAll();
  E->setFocus(Qt::MouseFocusReason);
}

void TFieldEditor::Close(bool GiveFocusBack) {
  QLineEdit* E = FEdit.data();
  if (!E || E->isHidden()) return;
  if (E->hasFocus()) {
    if (GiveFocusBack && FFocusBefore && FFocusBefore->isVisible()) FFocusBefore->setFocus(Qt::OtherFocusReason);
    else E->clearFocus();
  }
  FFocusBefore.clear();
  E->hide();
}

bool TFieldEditor::IsOpen() const { return FEdit && !FEdit->isHidden(); }

void TFieldEditor::SetBounds(const TRect& R) {
  EnsureWidget();
  FEdit->setGeometry(R.Left, R.Top, std::max(1, R.Width()), std::max(1, R.Height()));
}

WideString TFieldEditor::Text() const { return FEdit ? FEdit->text().toStdU16String() : WideString(); }

void TFieldEditor::SetText(const WideString& Value) {
  EnsureWidget();
  if (FEdit->text() == Q(Value)) return;
  FSettingText = true;
  FEdit->setText(Q(Value));
  FSettingText = false;
}

void TFieldEditor::SelectAll() {
  if (FEdit) FEdit->selectAll();
}

void TFieldEditor::Complete(const WideString& Text, int From) {
  SetText(Text);
  const int Length = static_cast<int>(FEdit->text().size());
  From = std::clamp(From, 0, Length);
  FEdit->setSelection(Length, From - Length);  // the caret stays after what was typed
}

int TFieldEditor::CursorPosition() const { return FEdit ? FEdit->cursorPosition() : 0; }

int TFieldEditor::MaxLength() const {
  // Qt's own limit stands for none.
  return FEdit && FEdit->maxLength() < 32767 ? FEdit->maxLength() : 0;
}

bool TFieldEditor::ReadOnly() const { return FEdit && FEdit->isReadOnly(); }

WideString TFieldEditor::Placeholder() const { return FEdit ? FEdit->placeholderText().toStdU16String() : WideString(); }

void TFieldEditor::SetEnabled(bool Value) {
  EnsureWidget();
  FEdit->setEnabled(Value);
}

void TFieldEditor::SetHost(QWidget* Host) {
  EnsureWidget();
  if (Host && FEdit->parentWidget() != Host) {
    const bool Open = IsOpen();
    FEdit->setParent(Host);
    if (!Open) FEdit->hide();
  }
}

void TFieldEditor::SetMaxLength(int Value) {
  EnsureWidget();
  FEdit->setMaxLength(Value > 0 ? Value : 32767);
}

void TFieldEditor::SetReadOnly(bool Value) {
  EnsureWidget();
  FEdit->setReadOnly(Value);
}

void TFieldEditor::SetPlaceholder(const WideString& Value) {
  EnsureWidget();
  FEdit->setPlaceholderText(Q(Value));
}

void TFieldEditor::SetColors(TColor Back, TColor Text) {
  EnsureWidget();
  QPalette P = FEdit->palette();
  P.setColor(QPalette::Base, ColorToQColor(Back));
  P.setColor(QPalette::Text, ColorToQColor(Text));
  FEdit->setPalette(P);
}

void TFieldEditor::SetFont(const TFont* Font) {
  EnsureWidget();
  if (Font) FEdit->setFont(Font->ToQFont());
}

void TFieldEditor::SetTextMargins(int Left, int Right) {
  EnsureWidget();
  FEdit->setTextMargins(std::max(0, Left), 0, std::max(0, Right), 0);
}

// ---------------------------------------------------------------------------
// TRepeatTimer
// ---------------------------------------------------------------------------

TRepeatTimer::TRepeatTimer() = default;

TRepeatTimer::~TRepeatTimer() {
  if (!FTimer) return;
  FTimer->stop();
  QObject::disconnect(FTimer.get(), nullptr, nullptr, nullptr);
  // Freed by its own step, the timer is still in its signal: it goes once that has returned.
  if (*FInStep) FTimer.release()->deleteLater();
}

void TRepeatTimer::Start(std::function<void()> Step, int FirstDelay, int Interval) {
  if (!FTimer) {
    FTimer = std::make_unique<QTimer>();
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
      FTimer->setInterval(FInterval);
      // The step may stop the timer or free it with its owner: it runs from a copy, and
      // nothing of this object is touched after it.
      const std::function<void()> Step = FStep;
      const std::shared_ptr<bool> InStep = FInStep;
      *InStep = true;
      if (Step) GuardEvent(nullptr, Step);
      *InStep = false;
    });
  }
  FStep = std::move(Step);
  FInterval = std::max(1, Interval);
  FTimer->start(std::max(1, FirstDelay));
}

void TRepeatTimer::Stop() {
  if (FTimer) FTimer->stop();
  FStep = nullptr;
}

bool TRepeatTimer::Active() const { return FTimer && FTimer->isActive(); }

}  // namespace vesk
