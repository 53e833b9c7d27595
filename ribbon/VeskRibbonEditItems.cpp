// Sections: the edit item · editing · metrics · events · painter · published properties.

#include <VeskRibbon/VeskRibbonEditItems.h>

#include <VeskRibbon/FieldEditor.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonPaintUtils.h>
#include <VeskRibbon/VeskRibbonUtils.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <algorithm>

namespace vesk {

using namespace RibbonSize;
using enum TItemCollapseAction;

namespace {
/// The one field whose editor is open: the keyboard focus is in one place only.
TVeskCustomRibbonEditItem* GEditing = nullptr;

int ClampWidth(int V) { return std::clamp(V, 0, static_cast<int>(TVeskCustomRibbonEditItem::MaxEditWidth)); }

/// The chunk holding Item, when it sits in one.
TVeskCustomRibbonChunk* ChunkOf(const TVeskCustomRibbonItem* Item) { return AsChunk(Item->ParentItem()); }

/// The field shows where it can be typed into: in a chunk shown whole in the ribbon's current
/// tab (not in a closed collapsed chunk, nor a chunk popup, whose loop keeps the keys), on a
/// ribbon on screen.
bool FieldOnScreen(const TVeskCustomRibbonItem* Item) {
  TVeskRibbonBase* Ribbon = Item->GetRibbon();
  const TVeskCustomRibbonChunk* Chunk = ChunkOf(Item);
  if (!Ribbon || !Chunk || Chunk->Collapsed || !Ribbon->Showing() || !Ribbon->Tabs()) return false;
  const TVeskCustomRibbonItem* Tab = Chunk->ParentItem();
  return Ribbon->IsValidTabIndex(Ribbon->TabIndex()) && Ribbon->Tabs()->GetItem(Ribbon->TabIndex()) == Tab &&
         IsTabVisible(static_cast<const TVeskCustomRibbonTab*>(Tab));
}
}  // namespace

// ---------------------------------------------------------------------------
// The edit item
// ---------------------------------------------------------------------------

TVeskCustomRibbonEditItem::TVeskCustomRibbonEditItem(TComponent* AOwner) : TVeskCustomRibbonItem(AOwner) {
  SetDisplayOptions({TItemDisplayOption::idoShowCaption});
  SetOnFirstCollapse(icaShrinkAndHideCaption);
  SetOnSecondCollapse(icaShrink);
}

TVeskCustomRibbonEditItem::~TVeskCustomRibbonEditItem() {
  if (GEditing == this) GEditing = nullptr;
}

TVeskRibbonItemMetricsClass TVeskCustomRibbonEditItem::GetMetricsClass() const { return TVeskRibbonEditMetrics::Class(); }
TVeskRibbonItemEventsClass TVeskCustomRibbonEditItem::GetEventsClass() const { return TVeskRibbonEditEvents::Class(); }
TVeskRibbonItemPainterClass TVeskCustomRibbonEditItem::GetPainterClass() const { return TVeskRibbonEditPainter::Class(); }

void TVeskCustomRibbonEditItem::EnabledChanged() {
  TVeskCustomRibbonItem::EnabledChanged();
  if (FEditor) FEditor->SetEnabled(Enabled());
  // A field disabled while it is edited takes what was typed and lets the focus go.
  if (!Enabled() && Editing()) EndEdit(true);
}

void TVeskCustomRibbonEditItem::StoreText(const WideString& Value, bool Repaint) {
  const int Limit = MaxLength();
  WideString V = Limit > 0 && Value.size() > static_cast<size_t>(Limit) ? Value.substr(0, Limit) : Value;
  if (V == FText) return;
  FText = std::move(V);
  // While the editor shows the text, the field under it needs no repaint.
  if (Repaint && !Editing()) Changed(false);
  if (!IsLoading() && !InTeardown()) OnChange(this);
}

void TVeskCustomRibbonEditItem::SetText(const WideString& Value) {
  StoreText(Value, true);
  if (FEditor) FEditor->SetText(FText);
}

void TVeskCustomRibbonEditItem::SetEditWidth(int Value) {
  Value = ClampWidth(Value);
  if (Value == FEditWidth) return;
  FEditWidth = Value;
  Changed(true);
}

void TVeskCustomRibbonEditItem::SetMinEditWidth(int Value) {
  Value = ClampWidth(Value);
  if (Value == FMinEditWidth) return;
  FMinEditWidth = Value;
  Changed(true);
}

int TVeskCustomRibbonEditItem::MaxLength() const { return FEditor ? FEditor->MaxLength() : FMaxLength; }

void TVeskCustomRibbonEditItem::SetMaxLength(int Value) {
  Value = std::max(Value, 0);
  if (Value == MaxLength()) return;
  FMaxLength = Value;
  if (FEditor) FEditor->SetMaxLength(Value);
  // A text longer than the new limit is cut to it.
  if (FMaxLength > 0 && FText.size() > static_cast<size_t>(FMaxLength)) SetText(FText);
}

bool TVeskCustomRibbonEditItem::ReadOnly() const { return FEditor ? FEditor->ReadOnly() : FReadOnly; }

void TVeskCustomRibbonEditItem::SetReadOnly(bool Value) {
  if (Value == ReadOnly()) return;
  FReadOnly = Value;
  if (FEditor) FEditor->SetReadOnly(Value);
}

WideString TVeskCustomRibbonEditItem::TextHint() const { return FEditor ? FEditor->Placeholder() : FTextHint; }

void TVeskCustomRibbonEditItem::SetTextHint(const WideString& Value) {
  if (Value == TextHint()) return;
  FTextHint = Value;
  if (FEditor) FEditor->SetPlaceholder(Value);
  if (FText.empty()) Changed(false);
}

bool TVeskCustomRibbonEditItem::DoAcceptText(WideString& NewText) {
  bool Accept = true;
  if (OnAcceptText && !InTeardown()) OnAcceptText(this, NewText, Accept);
  return Accept;
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

TVeskCustomRibbonEditItem* TVeskCustomRibbonEditItem::EditingItem() { return GEditing; }

bool TVeskCustomRibbonEditItem::Editing() const { return FEditor && FEditor->IsOpen(); }

TRect TVeskCustomRibbonEditItem::FieldRectInWindow() const {
  const auto* M = static_cast<const TVeskRibbonEditMetrics*>(Metrics());
  return M->FieldRect(Events()->GetItemRect(), M->Stage);
}

TFieldEditor* TVeskCustomRibbonEditItem::EnsureEditor() {
  if (!FEditor) {
    FEditor = std::make_unique<TFieldEditor>();
    FEditor->SetMaxLength(FMaxLength);
    FEditor->SetReadOnly(FReadOnly);
    FEditor->SetPlaceholder(FTextHint);
    FEditor->SetText(FText);
    FEditor->SetEnabled(Enabled());
    FEditor->OnEdited = [this] { EditorEdited(); };
    FEditor->OnKey = [this](uint16_t Key, TShiftState Shift) { return EditorKeyPressed(Key, Shift); };
    // The focus has gone elsewhere already: it stays there.
    FEditor->OnFocusLost = [this] { EndEdit(true, false); };
    // A program that holds the closed editor sets the field's text and state through it.
    FEditor->OnTextChanged = [this] {
      if (!Editing()) StoreText(FEditor->Text(), true);
    };
    FEditor->OnEnabledChanged = [this](bool V) { SetEnabled(V); };
  }
  if (TVeskRibbonBase* Ribbon = GetRibbon(); Ribbon && !Editing()) FEditor->SetHost(Ribbon);
  return FEditor.get();
}

void TVeskCustomRibbonEditItem::PrepareEditor() {
  EnsureEditor();
  TVeskRibbonBase* Ribbon = GetRibbon();
  FEditor->SetFont(Ribbon ? Ribbon->Font() : nullptr);
  if (TTBXTheme* Theme = CurrentTheme()) {
    TThemeItemState S{};
    S.ItemFlags = tifEditField;
    S.Enabled = true;
    S.Hover = thHot;
    FEditor->SetColors(Theme->QueryItemBackColor(S), Theme->QueryItemTextColor(S));
  }
  FEditor->SetTextMargins(TVeskRibbonEditPainter::TextMargin - 1, 0);
  FEditor->SetText(FText);
}

bool TVeskCustomRibbonEditItem::BeginEdit(const TPoint* CaretAt) {
  if (Editing()) return true;
  if (!IsEffectivelyEnabled() || InTeardown() || !FieldOnScreen(this)) return false;
  TControl* Window = Events()->GetWindow();
  if (!Window) return false;
  const TComponentPtr<TVeskCustomRibbonItem> Alive(this);
  const TComponentPtr<TVeskCustomRibbonItem> Other(GEditing != this ? GEditing : nullptr);
  PrepareEditor();
  FTextBefore = FText;
  // The frame stays the field's own: the editor covers what lies inside it. Taking the focus
  // ends the edit of another field, which takes its text.
  FEditor->Open(Window, FieldRectInWindow().Inflate(-1, -1), CaretAt);
  if (auto* O = static_cast<TVeskCustomRibbonEditItem*>(Other.Get()); O && O->Editing()) O->EndEdit(true, false);
  if (!Alive) return false;
  GEditing = this;
  Changed(false);
  return true;
}

void TVeskCustomRibbonEditItem::EndEdit(bool Accept, bool GiveFocusBack) {
  if (!Editing() || FEnding) return;
  FEnding = true;
  struct TEnding {
    bool& Flag;
    ~TEnding() { Flag = false; }
  } Guard{FEnding};
  WideString NewText = FEditor->Text();
  if (GEditing == this) GEditing = nullptr;
  FEditor->Close(GiveFocusBack);
  Changed(false);
  // The handlers below may free the item: nothing of it is touched after them.
  const TComponentPtr<TVeskCustomRibbonItem> Alive(this);
  if (Accept && !ReadOnly()) {
    if (DoAcceptText(NewText)) {
      if (Alive) SetText(NewText);
      return;
    }
    if (!Alive) return;
  }
  SetText(FTextBefore);
}

void TVeskCustomRibbonEditItem::EditorEdited() {
  if (Editing()) StoreText(FEditor->Text(), false);
}

bool TVeskCustomRibbonEditItem::EditorKeyPressed(uint16_t Key, TShiftState Shift) {
  switch (Key) {
    case VK_RETURN: EndEdit(true); return true;
    case VK_ESCAPE: EndEdit(false); return true;
    case VK_TAB: {
      // The next field takes the focus straight from this one, and with it the place Enter
      // and Escape give the focus back to; this one takes its text as the focus leaves it.
      TVeskCustomRibbonEditItem* Next = NeighbourField(!Shift.Contains(TShiftStateFlag::ssShift));
      if (Next == this) FEditor->SelectAll();
      else Next->BeginEdit();
      return true;
    }
    default: return EditorKey(Key, Shift);
  }
}

TVeskCustomRibbonEditItem* TVeskCustomRibbonEditItem::NeighbourField(bool Forward) const {
  const TVeskCustomRibbonChunk* Chunk = ChunkOf(this);
  const TVeskCustomRibbonItem* Tab = Chunk ? Chunk->ParentItem() : nullptr;
  if (!Tab) return const_cast<TVeskCustomRibbonEditItem*>(this);
  std::vector<TVeskCustomRibbonEditItem*> Fields;
  int Own = -1;
  for (int C = 0; C < Tab->ChildCount(); ++C) {
    const TVeskCustomRibbonItem* Ch = Tab->GetItem(C);
    for (int K = 0; K < Ch->ChildCount(); ++K) {
      auto* F = As<TVeskCustomRibbonEditItem>(Ch->GetItem(K));
      if (!F) continue;
      if (F == this) Own = static_cast<int>(Fields.size());
      if (F == this || (F->IsEffectivelyEnabled() && FieldOnScreen(F))) Fields.push_back(F);
    }
  }
  if (Own < 0 || Fields.size() < 2) return const_cast<TVeskCustomRibbonEditItem*>(this);
  const int N = static_cast<int>(Fields.size());
  return Fields[static_cast<size_t>((Own + (Forward ? 1 : N - 1)) % N)];
}

void TVeskCustomRibbonEditItem::FieldsLaidOut(TVeskRibbonBase* Ribbon) {
  TVeskCustomRibbonEditItem* F = GEditing;
  if (!F || F->GetRibbon() != Ribbon || !F->Editing()) return;
  if (FieldOnScreen(F)) F->FEditor->SetBounds(F->FieldRectInWindow().Inflate(-1, -1));
  else F->EndEdit(true, true);
}

// ---------------------------------------------------------------------------
// Metrics
// ---------------------------------------------------------------------------

bool TVeskRibbonEditMetrics::CaptionHidden(int S) const {
  const TVeskCustomRibbonItem* I = Item();
  if (I->Caption().empty() || !I->DisplayOptions().Contains(TItemDisplayOption::idoShowCaption)) return true;
  return (S >= 1 && I->OnFirstCollapse() == icaShrinkAndHideCaption) ||
         (S >= 2 && I->OnSecondCollapse() == icaShrinkAndHideCaption);
}

bool TVeskRibbonEditMetrics::FieldShrunk(int S) const {
  const TVeskCustomRibbonItem* I = Item();
  return (S >= 1 && I->OnFirstCollapse() == icaShrink) || (S >= 2 && I->OnSecondCollapse() == icaShrink);
}

bool TVeskRibbonEditMetrics::LargeAt(int S) const { return TVeskRibbonMetrics::IsLargeAtStage(Item(), S); }

void TVeskRibbonEditMetrics::Calculate(TCanvas* Canvas, int MaxWidth) {
  const auto* I = static_cast<const TVeskCustomRibbonEditItem*>(Item());
  CaptionWidth = I->Caption().empty() ? 0 : MeasureCaption(I, Canvas).cx;
  for (int S = 0; S < StageCount; ++S) {
    const int Field = FieldShrunk(S) ? std::min(I->MinEditWidth(), I->EditWidth()) : I->EditWidth();
    const int Caption = CaptionHidden(S) ? 0 : CaptionWidth;
    if (LargeAt(S)) {
      StageWidth[S] = std::max(Field, Caption);
      StageHeight[S] = LargeItemHeight;
    } else {
      StageWidth[S] = Field + (Caption > 0 ? Caption + CaptionGap : 0);
      StageHeight[S] = SmallItemHeight;
    }
  }
  Width = StageWidth[0];
  Height = StageHeight[0];
}

TRect TVeskRibbonEditMetrics::FieldRect(const TRect& R, int S) const {
  const auto* I = static_cast<const TVeskCustomRibbonEditItem*>(Item());
  const int Field = std::min(FieldShrunk(S) ? std::min(I->MinEditWidth(), I->EditWidth()) : I->EditWidth(), R.Width());
  // The large form has the caption in its first row and the field in the second.
  if (LargeAt(S)) {
    const int Top = R.Top + SmallItemHeight + (SmallItemHeight - FieldHeight) / 2;
    return {R.Left, Top, R.Left + Field, Top + FieldHeight};
  }
  const int Top = R.Top + (R.Height() - FieldHeight) / 2;
  return {R.Right - Field, Top, R.Right, Top + FieldHeight};
}

TRect TVeskRibbonEditMetrics::CaptionRect(const TRect& R, int S) const {
  if (CaptionHidden(S)) return {};
  if (LargeAt(S)) return {R.Left, R.Top, R.Right, R.Top + SmallItemHeight};
  return {R.Left, R.Top, std::max(R.Left, FieldRect(R, S).Left - CaptionGap), R.Bottom};
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

TRibbonItemStates TVeskRibbonEditEvents::GetAllowedStates() const {
  return {TRibbonItemState::risNormal, TRibbonItemState::risHot};
}

void TVeskRibbonEditEvents::MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  const TComponentPtr<TVeskCustomRibbonItem> Alive(Item());
  TVeskCustomRibbonItemEvents::MouseDown(Button, Shift, P);
  if (!Alive || Button != TMouseButton::mbLeft) return;
  auto* I = static_cast<TVeskCustomRibbonEditItem*>(Item());
  // A press on the caption puts the caret at the text's end, as one at the field's right.
  const TRect F = I->FieldRectInWindow();
  const TPoint At{std::clamp(P.X, F.Left, F.Right), F.Top + F.Height() / 2};
  I->BeginEdit(&At);
}

void TVeskRibbonEditEvents::DoClick() {
  auto* I = static_cast<TVeskCustomRibbonEditItem*>(Item());
  const TComponentPtr<TVeskCustomRibbonItem> Alive(I);
  // The click of a press (the editor is open by then) is the user's only.
  if (!I->Editing()) {
    I->BeginEdit();
    if (!Alive) return;
  }
  if (I->OnClick && !I->InTeardown()) I->OnClick(I);
}

// ---------------------------------------------------------------------------
// Painter
// ---------------------------------------------------------------------------

void TVeskRibbonEditPainter::Paint(TCanvas* Canvas, const TRect& Rect) {
  const auto* I = static_cast<const TVeskCustomRibbonEditItem*>(Item());
  const auto* M = static_cast<const TVeskRibbonEditMetrics*>(I->Metrics());
  const int S = M->Stage;
  if (const TRect C = M->CaptionRect(Rect, S); !C.IsEmpty()) {
    TGraphics G(Canvas);
    G.SetSmoothingMode(smHighQuality);
    DrawItemCaption(I, G, C.Offset(0, 1));
  }
  TTBXTheme* Theme = CurrentTheme();
  if (!Theme) return;
  const TRect F = M->FieldRect(Rect, S);
  TThemeItemState State{};
  State.ItemFlags = tifEditField;
  State.Enabled = I->IsEffectivelyEnabled();
  const bool Hot = I->Events()->State == TRibbonItemState::risHot;
  State.Hover = State.Enabled && (Hot || I->Editing()) ? thHot : thNone;
  Theme->DrawEditBorder(Canvas, F, State, TThemeEditState{});
  if (I->Editing()) return;  // the editor shows the text
  WideString Text = I->DisplayText();
  TThemeItemState TextState = State;
  if (Text.empty()) {
    Text = I->TextHint();
    TextState.Enabled = false;  // the hint is greyed
  }
  if (Text.empty()) return;
  const TRect T{F.Left + TextMargin, F.Top + 1, F.Right - TextMargin, F.Bottom - 1};
  Theme->DrawItemText(Canvas, T, TextState, Text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS,
                      false);
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

namespace {
using E = TVeskCustomRibbonEditItem;
using B = TPropBuilder<E>;

void DefineEditItem(TPropList& L) {
  B b(L);
  b.Str("Caption", &E::Caption, &E::SetCaption)
      .Ord("CollapseToRow", &E::CollapseToRow, &E::SetCollapseToRow, static_cast<int64_t>(TItemRow::irFirst))
      .Ord("EditWidth", &E::EditWidth, &E::SetEditWidth, E::DefaultEditWidth)
      .Range(0, E::MaxEditWidth)
      .Ord("Enabled", &E::Enabled, &E::SetEnabled, 1)
      .Str("KeyTag", &E::KeyTag, &E::SetKeyTag)
      .Ord("Large", &E::Large, &E::SetLarge, 0)
      .Ord("MaxLength", &E::MaxLength, &E::SetMaxLength, 0)
      .Range(0, INT32_MAX)
      .Ord("MinEditWidth", &E::MinEditWidth, &E::SetMinEditWidth, E::DefaultMinEditWidth)
      .Range(0, E::MaxEditWidth)
      .Ord("OnFirstCollapse", &E::OnFirstCollapse, &E::SetOnFirstCollapse, static_cast<int64_t>(icaShrinkAndHideCaption))
      .Ord("OnSecondCollapse", &E::OnSecondCollapse, &E::SetOnSecondCollapse, static_cast<int64_t>(icaShrink))
      .Ref("PopupMenu", &E::PopupMenu, &E::SetPopupMenu)
      .Ord("ReadOnly", &E::ReadOnly, &E::SetReadOnly, 0)
      .Ord("Row", &E::Row, &E::SetRow, static_cast<int64_t>(TItemRow::irFirst))
      .Ord("ShortCut", &E::ShortCut, &E::SetShortCut, 0)
      .Sub("SuperTooltip", &E::SuperTooltip)
      .StoredIf(&E::HasSuperTooltip)
      .Str("Text", &E::Text, &E::SetText)
      .Str("TextHint", &E::TextHint, &E::SetTextHint)
      .Event("OnAcceptText", &E::OnAcceptText)
      .Event("OnChange", &E::OnChange)
      .Event("OnClick", &E::OnClick)
      .Event("OnMouseMove", &E::OnMouseMove)
      .Event("OnMouseDown", &E::OnMouseDown)
      .Event("OnMouseUp", &E::OnMouseUp);
}

void DefineNothing(TPropList&) {}
}  // namespace

VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonEditItem, TVeskCustomRibbonItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonEditItem, TVeskCustomRibbonEditItem, DefineEditItem)
VESK_IMPLEMENT_CLASS(TVeskRibbonEditMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonEditEvents, TVeskCustomRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonEditPainter, TVeskCustomRibbonItemPainter, nullptr)

void RegisterRibbonEditClasses() { RegisterClass(TVeskRibbonEditItem::StaticClass()); }

}  // namespace vesk
