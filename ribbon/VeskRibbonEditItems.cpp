// Sections: the edit item · editing · metrics · events · painter · published properties.

#include <VeskRibbon/VeskRibbonEditItems.h>

#include <VeskRibbon/FieldEditor.h>
#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/TBXLists.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonMetrics.h>
#include <VeskRibbon/VeskRibbonPaintUtils.h>
#include <VeskRibbon/VeskRibbonUtils.h>
#include <VeskRibbon/VeskSuperTooltips.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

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
  TextChanged();
}

void TVeskCustomRibbonEditItem::TextChanged() {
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

TRect TVeskCustomRibbonEditItem::EditorRectInWindow() const {
  // Inside the frame, left of the side button.
  TRect R = FieldRectInWindow().Inflate(-1, -1);
  R.Right = std::max(R.Left, R.Right - ButtonWidth());
  return R;
}

TVeskCustomRibbonEditItem* TVeskCustomRibbonEditItem::FieldAt(TVeskRibbonBase* Ribbon, TPoint P) {
  if (!Ribbon || !Ribbon->RibbonEvents()) return nullptr;
  auto* Chunk = AsChunk(Ribbon->RibbonEvents()->FindItemAt(P));
  if (!Chunk || Chunk->Collapsed) return nullptr;
  for (int K = 0; K < Chunk->ChildCount(); ++K)
    if (auto* F = As<TVeskCustomRibbonEditItem>(Chunk->GetItem(K)); F && F->Events()->GetItemRect().Contains(P)) return F;
  return nullptr;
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
  if (!TakesTyping() || !IsEffectivelyEnabled() || InTeardown() || !FieldOnScreen(this)) return false;
  TControl* Window = Events()->GetWindow();
  if (!Window) return false;
  const TComponentPtr<TVeskCustomRibbonItem> Alive(this);
  const TComponentPtr<TVeskCustomRibbonItem> Other(GEditing != this ? GEditing : nullptr);
  PrepareEditor();
  FTextBefore = FText;
  // The frame stays the field's own: the editor covers what lies inside it. Taking the focus
  // ends the edit of another field, which takes its text.
  FEditor->Open(Window, EditorRectInWindow(), CaretAt);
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
      if (F == this || (F->TakesTyping() && F->IsEffectivelyEnabled() && FieldOnScreen(F))) Fields.push_back(F);
    }
  }
  if (Own < 0 || Fields.size() < 2) return const_cast<TVeskCustomRibbonEditItem*>(this);
  const int N = static_cast<int>(Fields.size());
  return Fields[static_cast<size_t>((Own + (Forward ? 1 : N - 1)) % N)];
}

void TVeskCustomRibbonEditItem::FieldsLaidOut(TVeskRibbonBase* Ribbon) {
  TVeskCustomRibbonEditItem* F = GEditing;
  if (!F || F->GetRibbon() != Ribbon || !F->Editing()) return;
  if (FieldOnScreen(F)) F->FEditor->SetBounds(F->EditorRectInWindow());
  else F->EndEdit(true, true);
}

// ---------------------------------------------------------------------------
// The spin item
// ---------------------------------------------------------------------------

TVeskCustomRibbonSpinItem::TVeskCustomRibbonSpinItem(TComponent* AOwner) : TVeskCustomRibbonEditItem(AOwner) {
  SetEditWidth(DefaultSpinWidth);
  SetMinEditWidth(DefaultSpinWidth);
  StoreText(FormatValue(FValue), false);
}

int TVeskCustomRibbonSpinItem::ButtonKind() const { return ebkSpin; }

double TVeskCustomRibbonSpinItem::Clamp(double V) const {
  V = std::clamp(V, -MaxMagnitude + 1, MaxMagnitude - 1);
  if (FMaxValue > FMinValue) V = std::clamp(V, FMinValue, FMaxValue);
  const double Scale = std::pow(10.0, FDecimals);
  const double Rounded = std::round(V * Scale) / Scale;
  // Rounding may step just past a bound that has more decimals than the field shows.
  if (FMaxValue > FMinValue && (Rounded < FMinValue || Rounded > FMaxValue)) return V;
  return Rounded == 0 ? 0 : Rounded;  // no "-0"
}

void TVeskCustomRibbonSpinItem::SetValue(double V) {
  if (!std::isfinite(V)) return;
  V = Clamp(V);
  const WideString Shown = FormatValue(V);
  if (V == FValue && Shown == Text()) return;
  const bool ValueChanged = V != FValue;
  FValue = V;
  StoreText(Shown, true);
  if (Editor()) Editor()->SetText(Shown);
  if (ValueChanged && !IsLoading() && !InTeardown()) OnChange(this);
}

void TVeskCustomRibbonSpinItem::SetMinValue(double V) {
  if (!std::isfinite(V) || V == FMinValue) return;
  FMinValue = std::clamp(V, -MaxMagnitude + 1, MaxMagnitude - 1);
  SetValue(FValue);
}

void TVeskCustomRibbonSpinItem::SetMaxValue(double V) {
  if (!std::isfinite(V) || V == FMaxValue) return;
  FMaxValue = std::clamp(V, -MaxMagnitude + 1, MaxMagnitude - 1);
  SetValue(FValue);
}

void TVeskCustomRibbonSpinItem::SetIncrement(double V) {
  if (std::isfinite(V) && V > 0) FIncrement = std::min(V, MaxMagnitude - 1);
}

void TVeskCustomRibbonSpinItem::SetDecimals(int V) {
  V = std::clamp(V, 0, static_cast<int>(MaxDecimals));
  if (V == FDecimals) return;
  FDecimals = V;
  SetValue(FValue);
}

WideString TVeskCustomRibbonSpinItem::FormatValue(double V) const {
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "%.*f", FDecimals, V);
  std::string S = Buf;
  // Trailing zeros of the decimals go, and the point with them.
  if (S.find('.') != std::string::npos) {
    while (!S.empty() && S.back() == '0') S.pop_back();
    if (!S.empty() && S.back() == '.') S.pop_back();
  }
  if (S == "-0") S = "0";
  return WideString(S.begin(), S.end());
}

bool TVeskCustomRibbonSpinItem::ParseText(const WideString& Text, double& Out) const {
  std::string S;
  for (char16_t C : Text) {
    if (C == u' ' || C == u'\t') continue;
    // Only the characters of a number, and as many as a number has.
    if (!((C >= u'0' && C <= u'9') || C == u'.' || C == u',' || C == u'-' || C == u'+') || S.size() > 40) return false;
    S.push_back(C == u',' ? '.' : static_cast<char>(C));
  }
  if (!S.empty() && S.front() == '+') S.erase(0, 1);
  if (S.empty()) return false;
  double V = 0;
  const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), V, std::chars_format::fixed);
  if (Error != std::errc() || End != S.data() + S.size() || !std::isfinite(V)) return false;
  Out = V;
  return true;
}

void TVeskCustomRibbonSpinItem::SetText(const WideString& Value) {
  double V = 0;
  if (ParseText(Value, V)) SetValue(V);
  else if (Editor()) Editor()->SetText(Text());  // the field keeps showing its number
}

bool TVeskCustomRibbonSpinItem::DoAcceptText(WideString& NewText) {
  double V = 0;
  if (!ParseText(NewText, V)) return false;
  NewText = FormatValue(Clamp(V));
  return TVeskCustomRibbonEditItem::DoAcceptText(NewText);
}

void TVeskCustomRibbonSpinItem::Step(int Steps) {
  double From = FValue;
  // The editor's number, when it holds one, is where the step starts.
  if (Editing()) {
    double Typed = 0;
    if (ParseText(Editor()->Text(), Typed)) From = Clamp(Typed);
  }
  SetValue(From + static_cast<double>(Steps) * FIncrement);
  if (Editing()) {
    Editor()->SetText(Text());
    Editor()->SelectAll();
  }
}

bool TVeskCustomRibbonSpinItem::EditorKey(uint16_t Key, TShiftState) {
  switch (Key) {
    case VK_UP: Step(1); return true;
    case VK_DOWN: Step(-1); return true;
    case VK_PRIOR: Step(10); return true;
    case VK_NEXT: Step(-10); return true;
    default: return false;
  }
}

bool TVeskCustomRibbonSpinItem::WheelTurn(int Notches) {
  if (Notches == 0 || !IsEffectivelyEnabled()) return false;
  Step(std::clamp(Notches, -100, 100));
  return true;
}

void TVeskCustomRibbonSpinItem::SideButtonPress(int Part) {
  if (ReadOnly()) return;
  Step(Part == TVeskRibbonEditEvents::sbpUpper ? 1 : -1);
}

// ---------------------------------------------------------------------------
// The combo item
// ---------------------------------------------------------------------------

namespace {
/// A at least as long as B, and its first B.size() characters are B's without regard to case.
bool StartsWithText(const WideString& A, const WideString& B) {
  return A.size() >= B.size() && AnsiSameText(A.substr(0, B.size()), B);
}
}  // namespace

TVeskCustomRibbonComboItem::TVeskCustomRibbonComboItem(TComponent* AOwner) : TVeskCustomRibbonEditItem(AOwner) {
  // The list has no owner, so descriptions never write it; the item frees it.
  FGroup = TTBGroupItem::Create(nullptr);
  FList = TTBXStringList::Create(nullptr);
  FList->SetHideWhenEmpty(true);  // without rows the drop part opens nothing
  FGroup->Add(FList);
  FList->OnChange = [this](TObject*) {
    if (FList->ItemIndex() >= 0) RowChosen(FList->ItemIndex());
  };
  SetDropDown(true);
  SetComboPart(true);
  SetDropDownMenu(FGroup);
}

TVeskCustomRibbonComboItem::~TVeskCustomRibbonComboItem() {
  SetDropDownMenu(nullptr);
  FGroup->Free();  // with the list
}

int TVeskCustomRibbonComboItem::ButtonKind() const { return ebkDropDown; }

void TVeskCustomRibbonComboItem::SetItems(std::vector<WideString> V) {
  FItems = std::move(V);
  FollowText();
}

void TVeskCustomRibbonComboItem::FollowText() {
  FItemIndex = -1;
  for (size_t K = 0; K < FItems.size(); ++K)
    if (AnsiSameText(FItems[K], Text())) {
      FItemIndex = static_cast<int>(K);
      break;
    }
}

void TVeskCustomRibbonComboItem::SetItemIndex(int V) {
  if (V < 0 || V >= static_cast<int>(FItems.size())) {
    FItemIndex = -1;
    return;
  }
  FItemIndex = V;
  TVeskCustomRibbonEditItem::SetText(FItems[static_cast<size_t>(V)]);
  FItemIndex = V;  // the first of equal rows may have been found for the text
}

void TVeskCustomRibbonComboItem::SetText(const WideString& Value) {
  TVeskCustomRibbonEditItem::SetText(Value);
  FollowText();
}

void TVeskCustomRibbonComboItem::SetDropDownCount(int V) { FDropDownCount = std::clamp(V, 1, int(MaxDropDownCount)); }

void TVeskCustomRibbonComboItem::SetStyle(TComboStyle V) {
  if (V == FStyle) return;
  FStyle = V;
  if (V == TComboStyle::csDropDownList && Editing()) EndEdit(true);
  Changed(false);
}

void TVeskCustomRibbonComboItem::PrepareList() {
  TStringList* Rows = FList->Strings();
  Rows->Clear();
  for (const WideString& S : FItems) Rows->Add(S);
  FList->SetItemIndex(FItemIndex);
  // As wide as the field at least.
  FList->SetMinWidth(FieldRectInWindow().Width());
  FList->SetMaxVisibleItems(FDropDownCount);
}

void TVeskCustomRibbonComboItem::RowChosen(int Index) {
  if (Index < 0 || Index >= static_cast<int>(FItems.size())) return;
  const TComponentPtr<TVeskCustomRibbonItem> Alive(this);
  SetItemIndex(Index);
  if (Alive && Editing()) Editor()->SelectAll();
  if (Alive && !IsLoading() && !InTeardown()) OnSelect(this);
}

void TVeskCustomRibbonComboItem::DropList() {
  if (!IsEffectivelyEnabled() || ReadOnly() || InTeardown()) return;
  const TComponentPtr<TVeskCustomRibbonItem> Alive(this);
  // What is typed counts first; the list takes the keyboard while it is open.
  if (Editing()) EndEdit(true, false);
  if (Alive) Events()->OpenDropDown();
}

bool TVeskCustomRibbonComboItem::EditorKey(uint16_t Key, TShiftState Shift) {
  const int Count = static_cast<int>(FItems.size());
  switch (Key) {
    case VK_UP:
    case VK_DOWN: {
      if (Shift.Contains(TShiftStateFlag::ssAlt)) {
        if (Key == VK_DOWN) DropList();
        return true;
      }
      // The row before or after the one the text is, stopping at the ends; from no row, Down
      // takes the first.
      const int Step = Key == VK_DOWN ? 1 : -1;
      const int Old = FItemIndex;
      const int New = Old < 0 ? (Step > 0 && Count > 0 ? 0 : -1) : std::clamp(Old + Step, 0, Count - 1);
      if (New >= 0 && New != Old) RowChosen(New);
      return true;
    }
    default: return false;
  }
}

void TVeskCustomRibbonComboItem::EditorEdited() {
  if (!Editing()) return;
  const WideString Typed = Editor()->Text();
  const size_t Before = FTypedLength;
  FTypedLength = Typed.size();
  // A text that grew at its end is completed from the first row it begins.
  if (!Typed.empty() && Typed.size() > Before && Editor()->CursorPosition() == static_cast<int>(Typed.size()))
    for (const WideString& Row : FItems)
      if (Row.size() > Typed.size() && StartsWithText(Row, Typed)) {
        const WideString& Completed = Row;
        Editor()->Complete(Completed, static_cast<int>(Typed.size()));
        FTypedLength = Typed.size();
        StoreText(Completed, false);
        FollowText();
        return;
      }
  StoreText(Typed, false);
  FollowText();
}

// ---------------------------------------------------------------------------
// Font pickers
// ---------------------------------------------------------------------------

TVeskRibbonFontNameItem::TVeskRibbonFontNameItem(TComponent* AOwner) : TVeskCustomRibbonComboItem(AOwner) {
  SetEditWidth(DefaultFontNameWidth);
  SetMinEditWidth(DefaultFontNameWidth / 2);
  SetDropDownCount(12);
  // Each row shows in the family it names, at the list's size.
  List()->OnDrawItem = [](TObject* Sender, TCanvas* Canvas, TRect R, int Index, int Hover, bool& DrawDefault) {
    auto* L = static_cast<TTBXStringList*>(Sender);
    TTBXTheme* Theme = CurrentTheme();
    if (!Theme || Index < 0 || Index >= L->GetCount()) return;
    TThemeItemState S{};
    S.Enabled = true;
    S.Hover = Index == Hover ? thHot : thNone;
    S.Checked = Index == L->ItemIndex();
    const WideString Name = L->GetItemText(Index);
    const WideString Old = Canvas->Font()->Name();
    Canvas->Font()->SetName(Name);
    R.Left += TTBXCustomListViewer::TextMargin;
    Theme->DrawItemText(Canvas, R, S, Name, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, false);
    Canvas->Font()->SetName(Old);
    DrawDefault = false;
  };
  // Rows a little taller than the list's font needs, for families that stand higher.
  List()->OnMeasureHeight = [](TObject*, TCanvas*, int& Height) { Height += 4; };
}

void TVeskRibbonFontNameItem::PrepareList() {
  std::vector<WideString> Rows = FRecent;
  const std::vector<WideString> All = ScreenFontNames();
  Rows.insert(Rows.end(), All.begin(), All.end());
  SetItems(std::move(Rows));
  TVeskCustomRibbonComboItem::PrepareList();
}

void TVeskRibbonFontNameItem::RowChosen(int Index) {
  const std::vector<WideString> Rows = Items();
  if (Index < 0 || Index >= static_cast<int>(Rows.size())) return;
  const WideString Name = Rows[static_cast<size_t>(Index)];
  const TComponentPtr<TVeskCustomRibbonItem> Alive(this);
  TVeskCustomRibbonComboItem::RowChosen(Index);
  if (!Alive) return;
  std::erase_if(FRecent, [&](const WideString& R) { return AnsiSameText(R, Name); });
  FRecent.insert(FRecent.begin(), Name);
  if (FRecent.size() > RecentCount) FRecent.resize(RecentCount);
}

TVeskRibbonFontSizeItem::TVeskRibbonFontSizeItem(TComponent* AOwner) : TVeskCustomRibbonComboItem(AOwner) {
  SetEditWidth(DefaultFontSizeWidth);
  SetMinEditWidth(DefaultFontSizeWidth);
  std::vector<WideString> Sizes;
  for (double V : {8.0, 9.0, 10.0, 10.5, 11.0, 12.0, 14.0, 16.0, 18.0, 20.0, 22.0, 24.0, 26.0, 28.0, 36.0, 48.0, 72.0})
    Sizes.push_back(FormatSize(V));
  SetItems(std::move(Sizes));
  SetDropDownCount(12);
}

WideString TVeskRibbonFontSizeItem::FormatSize(double V) {
  if (!(V > 0)) return {};
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "%.1f", std::round(V * 2) / 2);
  std::string S = Buf;
  if (S.size() > 2 && S.compare(S.size() - 2, 2, ".0") == 0) S.resize(S.size() - 2);
  return WideString(S.begin(), S.end());
}

bool TVeskRibbonFontSizeItem::ParseSize(const WideString& Text, double& Out) {
  std::string S;
  for (char16_t C : Text) {
    if (C == u' ') continue;
    if (!((C >= u'0' && C <= u'9') || C == u'.' || C == u',') || S.size() > 12) return false;
    S.push_back(C == u',' ? '.' : static_cast<char>(C));
  }
  double V = 0;
  const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), V, std::chars_format::fixed);
  if (S.empty() || Error != std::errc() || End != S.data() + S.size() || !(V >= 1) || V > double(MaxFontSize)) return false;
  Out = std::round(V * 2) / 2;
  return true;
}

double TVeskRibbonFontSizeItem::FontSize() const {
  double V = 0;
  return ParseSize(Text(), V) ? V : 0;
}

void TVeskRibbonFontSizeItem::SetFontSize(double V) {
  if (!std::isfinite(V)) return;
  SetText(FormatSize(std::clamp(V, 0.0, double(MaxFontSize))));
}

bool TVeskRibbonFontSizeItem::DoAcceptText(WideString& NewText) {
  double V = 0;
  if (!ParseSize(NewText, V)) return false;
  NewText = FormatSize(V);
  return TVeskCustomRibbonComboItem::DoAcceptText(NewText);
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

TVeskRibbonEditEvents::TVeskRibbonEditEvents(TVeskCustomRibbonItem* AItem) : TVeskCustomRibbonItemEvents(AItem) {}
TVeskRibbonEditEvents::~TVeskRibbonEditEvents() = default;

TRibbonItemStates TVeskRibbonEditEvents::GetAllowedStates() const {
  return {TRibbonItemState::risNormal, TRibbonItemState::risHot};
}

int TVeskRibbonEditEvents::SideButtonPart(TPoint P) const {
  const auto* I = static_cast<const TVeskCustomRibbonEditItem*>(Item());
  if (I->ButtonWidth() <= 0) return sbpNone;
  const TRect F = I->FieldRectInWindow();
  const TRect B{std::max(F.Left, F.Right - I->ButtonWidth()), F.Top, F.Right, F.Bottom};
  if (!B.Contains(P)) return sbpNone;
  return P.Y < B.Top + B.Height() / 2 ? sbpUpper : sbpLower;
}

void TVeskRibbonEditEvents::SetParts(int Hot, int Pressed) {
  if (Hot == HotPart && Pressed == PressedPart) return;
  HotPart = Hot;
  PressedPart = Pressed;
  Item()->Changed(false);
}

void TVeskRibbonEditEvents::MouseMove(TShiftState Shift, TPoint P) {
  const TComponentPtr<TVeskCustomRibbonItem> Alive(Item());
  TVeskCustomRibbonItemEvents::MouseMove(Shift, P);
  if (!Alive || !Item()->IsEffectivelyEnabled()) return;
  const int Part = SideButtonPart(P);
  // A held half stops repeating while the pointer is off it.
  if (PressedPart != sbpNone && Part != PressedPart && FRepeat) FRepeat->Stop();
  SetParts(Part, PressedPart);
}

void TVeskRibbonEditEvents::MouseLeave() {
  TVeskCustomRibbonItemEvents::MouseLeave();
  if (FRepeat) FRepeat->Stop();
  SetParts(sbpNone, PressedPart);
}

void TVeskRibbonEditEvents::MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  const TComponentPtr<TVeskCustomRibbonItem> Alive(Item());
  TVeskCustomRibbonItemEvents::MouseDown(Button, Shift, P);
  if (!Alive || Button != TMouseButton::mbLeft || !Item()->IsEffectivelyEnabled()) return;
  auto* I = static_cast<TVeskCustomRibbonEditItem*>(Item());
  if (const int Part = SideButtonPart(P); Part != sbpNone || !I->TakesTyping()) {
    // A field that only chooses from its list opens it wherever it is pressed.
    const int Pressed = Part != sbpNone ? Part : int(sbpUpper);
    SetParts(Part, Pressed);
    I->SideButtonPress(Pressed);
    if (!Alive) return;
    if (!I->SideButtonRepeats()) {
      // The release went to what the press opened.
      SetParts(SideButtonPart(CursorPos()), sbpNone);
      return;
    }
    if (PressedPart != Part) return;
    if (!FRepeat) FRepeat = std::make_unique<TRepeatTimer>();
    // Held down on its half, the button steps again and again.
    FRepeat->Start([this, Part] {
      if (!MouseButtonHeld(TMouseButton::mbLeft)) {
        FRepeat->Stop();
        SetParts(HotPart, sbpNone);
        return;
      }
      if (HotPart == Part) static_cast<TVeskCustomRibbonEditItem*>(Item())->SideButtonPress(Part);
    });
    return;
  }
  // A press on the caption puts the caret at the text's end, as one at the field's right.
  const TRect F = I->EditorRectInWindow();
  const TPoint At{std::clamp(P.X, F.Left, F.Right), F.Top + F.Height() / 2};
  // The release that follows clicks the field without opening anything again.
  FPressActed = true;
  I->BeginEdit(&At);
}

void TVeskRibbonEditEvents::MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  if (Button == TMouseButton::mbLeft && PressedPart != sbpNone) {
    if (FRepeat) FRepeat->Stop();
    SetParts(SideButtonPart(P), sbpNone);
    // A press on the button is no click of the field.
    TakeRelease();
    LeftDown = false;
    return;
  }
  TVeskCustomRibbonItemEvents::MouseUp(Button, Shift, P);
}

void TVeskRibbonEditEvents::CancelPress() {
  if (FRepeat) FRepeat->Stop();
  PressedPart = sbpNone;
  FPressActed = false;
  TVeskCustomRibbonItemEvents::CancelPress();
}

void TVeskRibbonEditEvents::DoDropDown() {
  if (auto* Combo = As<TVeskCustomRibbonComboItem>(Item())) Combo->PrepareList();
  TVeskCustomRibbonItemEvents::DoDropDown();
}

void TVeskRibbonEditEvents::DoClick() {
  auto* I = static_cast<TVeskCustomRibbonEditItem*>(Item());
  const TComponentPtr<TVeskCustomRibbonItem> Alive(I);
  // The click of a press (which opened the editor or the list) is the user's only; a click
  // from the keyboard, the key tip or the shortcut opens the editor, or the list of a field
  // that only chooses.
  const bool FromPress = FPressActed;
  FPressActed = false;
  if (!FromPress && !I->Editing()) {
    if (I->TakesTyping()) I->BeginEdit();
    else if (auto* Combo = As<TVeskCustomRibbonComboItem>(I)) Combo->DropList();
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
  TThemeEditState Edit{};
  Edit.RightButtonWidth = std::min(I->ButtonWidth(), F.Width());
  Edit.RightButton.Kind = I->ButtonKind();
  Edit.RightButton.Flags = State.Enabled ? 0 : ebfDisabled;
  if (const auto* E = As<TVeskRibbonEditEvents>(I->Events()); E && State.Enabled) {
    using P = TVeskRibbonEditEvents;
    if (E->HotPart == P::sbpUpper) Edit.RightButton.Flags |= ebfUpHot;
    if (E->HotPart == P::sbpLower) Edit.RightButton.Flags |= ebfDownHot;
    if (E->PressedPart == P::sbpUpper) Edit.RightButton.Flags |= ebfUpPressed;
    if (E->PressedPart == P::sbpLower) Edit.RightButton.Flags |= ebfDownPressed;
  }
  Theme->DrawEditBorder(Canvas, F, State, Edit);
  if (I->Editing()) return;  // the editor shows the text
  WideString Text = I->DisplayText();
  TThemeItemState TextState = State;
  if (Text.empty()) {
    Text = I->TextHint();
    TextState.Enabled = false;  // the hint is greyed
  }
  if (Text.empty()) return;
  const TRect T{F.Left + TextMargin, F.Top + 1, F.Right - TextMargin - Edit.RightButtonWidth, F.Bottom - 1};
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

void DefineSpinItem(TPropList& L) {
  using S = TVeskCustomRibbonSpinItem;
  // Text follows Value: it is not stored apart.
  for (const TPropInfo& P : TVeskRibbonEditItem::StaticClass().Properties())
    if (P.Name != "Text" && P.Name != "MaxLength" && P.Kind != TTypeKind::Method) L.push_back(P);
  for (TPropInfo& P : L)
    if (P.Name == "EditWidth" || P.Name == "MinEditWidth") P.OrdDefault = S::DefaultSpinWidth;
  TPropBuilder<S>(L)
      .Ord("Decimals", &S::Decimals, &S::SetDecimals, 0)
      .Range(0, S::MaxDecimals)
      .Float("Increment", &S::Increment, &S::SetIncrement, 1)
      .Float("MaxValue", &S::MaxValue, &S::SetMaxValue, 0)
      .Float("MinValue", &S::MinValue, &S::SetMinValue, 0)
      .Float("Value", &S::Value, &S::SetValue, 0);
  for (const TPropInfo& P : TVeskRibbonEditItem::StaticClass().Properties())
    if (P.Kind == TTypeKind::Method) L.push_back(P);
}

void DefineComboItem(TPropList& L) {
  using Co = TVeskCustomRibbonComboItem;
  for (const TPropInfo& P : TVeskRibbonEditItem::StaticClass().Properties())
    if (P.Kind != TTypeKind::Method) L.push_back(P);
  TPropBuilder<Co>(L)
      .Ord("DropDownCount", &Co::DropDownCount, &Co::SetDropDownCount, Co::DefaultDropDownCount)
      .Range(1, Co::MaxDropDownCount)
      .StrList("Items", &Co::Items, &Co::SetItems)
      .Ord("ItemIndex", &Co::ItemIndex, &Co::SetItemIndex, -1)
      .StoredIf([](const Co*) { return false; })  // the text says which row it is
      .Ord("Style", &Co::Style, &Co::SetStyle, 0);
  for (const TPropInfo& P : TVeskRibbonEditItem::StaticClass().Properties())
    if (P.Kind == TTypeKind::Method) L.push_back(P);
  TPropBuilder<Co>(L).Event("OnSelect", &Co::OnSelect);
}

// The font pickers fill their own rows and choose by typing or from the list.
void DefineFontItem(TPropList& L) {
  for (const TPropInfo& P : TVeskRibbonComboItem::StaticClass().Properties())
    if (P.Name != "Items" && P.Name != "Style" && P.Name != "ItemIndex" && P.Name != "MaxLength") L.push_back(P);
}
void DefineFontNameItem(TPropList& L) {
  DefineFontItem(L);
  for (TPropInfo& P : L) {
    if (P.Name == "EditWidth") P.OrdDefault = TVeskRibbonFontNameItem::DefaultFontNameWidth;
    if (P.Name == "MinEditWidth") P.OrdDefault = TVeskRibbonFontNameItem::DefaultFontNameWidth / 2;
    if (P.Name == "DropDownCount") P.OrdDefault = 12;
  }
}
void DefineFontSizeItem(TPropList& L) {
  DefineFontItem(L);
  for (TPropInfo& P : L) {
    if (P.Name == "EditWidth" || P.Name == "MinEditWidth") P.OrdDefault = TVeskRibbonFontSizeItem::DefaultFontSizeWidth;
    if (P.Name == "DropDownCount") P.OrdDefault = 12;
  }
}

void DefineNothing(TPropList&) {}
}  // namespace

VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonEditItem, TVeskCustomRibbonItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonEditItem, TVeskCustomRibbonEditItem, DefineEditItem)
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonSpinItem, TVeskCustomRibbonEditItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonSpinItem, TVeskCustomRibbonSpinItem, DefineSpinItem)
VESK_IMPLEMENT_COMPONENT(TVeskCustomRibbonComboItem, TVeskCustomRibbonEditItem, DefineNothing)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonComboItem, TVeskCustomRibbonComboItem, DefineComboItem)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonFontNameItem, TVeskCustomRibbonComboItem, DefineFontNameItem)
VESK_IMPLEMENT_COMPONENT(TVeskRibbonFontSizeItem, TVeskCustomRibbonComboItem, DefineFontSizeItem)
VESK_IMPLEMENT_CLASS(TVeskRibbonEditMetrics, TVeskCustomRibbonItemMetrics, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonEditEvents, TVeskCustomRibbonItemEvents, nullptr)
VESK_IMPLEMENT_CLASS(TVeskRibbonEditPainter, TVeskCustomRibbonItemPainter, nullptr)

void RegisterRibbonEditClasses() {
  RegisterClass(TVeskRibbonEditItem::StaticClass());
  RegisterClass(TVeskRibbonSpinItem::StaticClass());
  RegisterClass(TVeskRibbonComboItem::StaticClass());
  RegisterClass(TVeskRibbonFontNameItem::StaticClass());
  RegisterClass(TVeskRibbonFontSizeItem::StaticClass());
}

}  // namespace vesk
