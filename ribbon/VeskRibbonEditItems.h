#pragma once
// Fields in chunks: an edit item with an optional caption and a themed text field, typed into
// through a real editor that opens over the field while it has the focus; the field paints
// the menu theme's edit look while no editor shows.
//
// Sections: the edit item · its metrics, events and painter.
//
// Collapse stages of a field: OnFirstCollapse and OnSecondCollapse say what the field gives
// up at that stage, and a field keeps what it gave up at the first stage in the second:
// icaShrinkAndHideCaption hides the caption, icaShrink narrows the field to MinEditWidth, and
// either takes a large field (the caption above the field) to its one-row form. By default the
// caption goes first, then the field narrows.

#include <VeskRibbon/VeskRibbonBase.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskExport.h>

#include <memory>
#include <vector>

namespace vesk {

class TFieldEditor;
class TRepeatTimer;
class TTBGroupItem;
class TTBXStringList;

/// Sender, the text proposed, and whether to take it (set false to keep the old text).
using TRibbonAcceptTextEvent = TEvent<void(TObject* Sender, WideString& NewText, bool& Accept)>;

// ---------------------------------------------------------------------------
// The edit item
// ---------------------------------------------------------------------------

/// A one-line text field in a chunk, with an optional caption at its left (above it in the
/// large form). A press on it, Enter or Space on it from the keyboard, its key tip or its
/// shortcut open its editor; Enter or the focus leaving takes the text (OnAcceptText may
/// change or refuse it), Escape puts back the text the edit began with, and both give the focus
/// back to where it was before. Tab goes on to the next field of the current tab, Shift+Tab
/// back.
class VESK_RIBBON_EXPORT TVeskCustomRibbonEditItem : public TVeskCustomRibbonItem {
  VESK_COMPONENT(TVeskCustomRibbonEditItem, TVeskCustomRibbonItem)
public:
  /// Widths of the field in pixels are held to 0 .. MaxEditWidth.
  enum { MaxEditWidth = 4000, DefaultEditWidth = 100, DefaultMinEditWidth = 50 };

  ~TVeskCustomRibbonEditItem() override;
  TVeskRibbonItemMetricsClass GetMetricsClass() const override;
  TVeskRibbonItemEventsClass GetEventsClass() const override;
  TVeskRibbonItemPainterClass GetPainterClass() const override;
  TRibbonItemKind GetItemKind() const override { return TRibbonItemKind::ikChunkItem; }
  void EnabledChanged() override;

  const WideString& Text() const { return FText; }
  /// Sets the text (cut to MaxLength); OnChange fires when it changed. An open editor shows it.
  virtual void SetText(const WideString& Value);
  int EditWidth() const { return FEditWidth; }
  void SetEditWidth(int Value);
  /// The width the field narrows to at a collapse stage (never wider than EditWidth).
  int MinEditWidth() const { return FMinEditWidth; }
  void SetMinEditWidth(int Value);
  // Once the field has its editor, these three are the editor's own (a program holding the
  // editor may set them there).
  /// The most characters the field takes; 0 for no limit (negative values count as 0).
  int MaxLength() const;
  void SetMaxLength(int Value);
  /// The text can be selected and copied but not changed.
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  /// Shown greyed in the field while its text is empty.
  WideString TextHint() const;
  void SetTextHint(const WideString& Value);

  /// What the field shows while no editor is open.
  virtual WideString DisplayText() const { return FText; }
  /// An edit ends with NewText: OnAcceptText may change or refuse it; returns whether the text
  /// is taken.
  virtual bool DoAcceptText(WideString& NewText);
  /// A key in the open editor (Up, Down, Page Up, Page Down): true when the field used it.
  virtual bool EditorKey(uint16_t Key, TShiftState Shift) { return false; }
  /// A turn of the wheel over the field, Notches away from the user (negative: towards);
  /// true when the field used it.
  virtual bool WheelTurn(int Notches) { return false; }
  /// The width of the field's side button (0: none) and its kind (an ebk value of the theme).
  virtual int ButtonWidth() const { return 0; }
  virtual int ButtonKind() const { return 0; }
  /// A press on the side button's upper (Part 1) or lower (Part 2) half, and again while the
  /// press is held there when SideButtonRepeats.
  virtual void SideButtonPress(int Part) {}
  virtual bool SideButtonRepeats() const { return true; }
  /// The field opens an editor to type into (a combo that only chooses from its list does not).
  virtual bool TakesTyping() const { return true; }
  /// The field without its side button: where the editor shows (window coordinates).
  TRect EditorRectInWindow() const;
  /// The field under the pointer at P (client pixels of Ribbon), or nullptr.
  static TVeskCustomRibbonEditItem* FieldAt(TVeskRibbonBase* Ribbon, TPoint P);

  /// Opens the editor over the field in the window that shows it and gives it the focus;
  /// CaretAt (client pixels of that window) puts the caret where a press went, else the text is
  /// selected. False when the field cannot be edited now (disabled, not on screen).
  bool BeginEdit(const TPoint* CaretAt = nullptr);
  /// Closes the editor: with Accept the text is offered to DoAcceptText, else the text the edit
  /// began with comes back. With GiveFocusBack the focus returns to where it was before.
  void EndEdit(bool Accept, bool GiveFocusBack = true);
  bool Editing() const;
  /// The editor, made when the field is first edited (or EnsureEditor asks); nullptr before.
  TFieldEditor* Editor() const { return FEditor.get(); }
  /// The editor, made now when the field has none yet. Its text follows the field's, and the
  /// field's follows a text a program sets on it while it is closed.
  TFieldEditor* EnsureEditor();
  /// The field being edited in any ribbon, or nullptr.
  static TVeskCustomRibbonEditItem* EditingItem();
  /// After a layout pass of Ribbon: the open editor follows its field, and closes (taking its
  /// text) when the field no longer shows.
  static void FieldsLaidOut(TVeskRibbonBase* Ribbon);
  /// The field rectangle in the coordinates of the window that shows the item.
  TRect FieldRectInWindow() const;

  /// After every change of Text, also while the user types.
  TNotifyEvent OnChange;
  TRibbonAcceptTextEvent OnAcceptText;

protected:
  explicit TVeskCustomRibbonEditItem(TComponent* AOwner);
  /// The editor's text has changed under the user's hands.
  virtual void EditorEdited();
  /// After every change of Text: fires OnChange.
  virtual void TextChanged();
  /// Stores the text (cut to MaxLength) without telling the editor; Repaint asks for the
  /// field's repaint while no editor shows it.
  void StoreText(const WideString& Value, bool Repaint);
  /// The next (Forward) or previous field of the current tab to go to with Tab; the item itself
  /// when it is the only one.
  TVeskCustomRibbonEditItem* NeighbourField(bool Forward) const;

private:
  bool EditorKeyPressed(uint16_t Key, TShiftState Shift);
  void PrepareEditor();
  WideString FText;
  WideString FTextHint;
  WideString FTextBefore;  // the text when the edit began
  int FEditWidth = DefaultEditWidth;
  int FMinEditWidth = DefaultMinEditWidth;
  int FMaxLength = 0;
  bool FReadOnly = false;
  bool FEnding = false;
  std::unique_ptr<TFieldEditor> FEditor;
};

class VESK_RIBBON_EXPORT TVeskRibbonEditItem : public TVeskCustomRibbonEditItem {
  VESK_COMPONENT(TVeskRibbonEditItem, TVeskCustomRibbonEditItem)
protected:
  using TVeskCustomRibbonEditItem::TVeskCustomRibbonEditItem;
};

/// A field for a number with a spin button at its right: its upper half, Up, a wheel turn away
/// from the user add Increment (Page Up ten times that), its lower half, Down and a turn towards
/// the user subtract it; a held half steps again and again. Typed text is taken when it reads as
/// a number ('.' or ',' before the decimals), held to the range; other text is refused.
/// OnChange fires after every change of Value (not while the text is typed).
class VESK_RIBBON_EXPORT TVeskCustomRibbonSpinItem : public TVeskCustomRibbonEditItem {
  VESK_COMPONENT(TVeskCustomRibbonSpinItem, TVeskCustomRibbonEditItem)
public:
  enum { MaxDecimals = 6, SpinButtonWidth = 13, DefaultSpinWidth = 50 };
  /// No value's magnitude reaches this.
  static constexpr double MaxMagnitude = 1e15;

  double Value() const { return FValue; }
  /// Sets the value, rounded to Decimals and held to MinValue .. MaxValue when MaxValue is above
  /// MinValue; a value that is not finite changes nothing.
  void SetValue(double V);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double V);
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double V);
  /// The step of a spin; values not above 0 are ignored.
  double Increment() const { return FIncrement; }
  void SetIncrement(double V);
  /// Digits after the point, 0 .. MaxDecimals; the field drops trailing zeros ("11", "10.5").
  int Decimals() const { return FDecimals; }
  void SetDecimals(int V);
  /// Adds Steps times Increment (from the typed value while the editor is open).
  void Step(int Steps);

  /// The number Text stands for, or false.
  bool ParseText(const WideString& Text, double& Out) const;
  WideString FormatValue(double V) const;
  /// Takes the number the text stands for as the value; other text changes nothing.
  void SetText(const WideString& Value) override;
  bool DoAcceptText(WideString& NewText) override;
  bool EditorKey(uint16_t Key, TShiftState Shift) override;
  bool WheelTurn(int Notches) override;
  int ButtonWidth() const override { return SpinButtonWidth; }
  int ButtonKind() const override;
  void SideButtonPress(int Part) override;

protected:
  explicit TVeskCustomRibbonSpinItem(TComponent* AOwner);
  void TextChanged() override {}

private:
  double Clamp(double V) const;
  double FValue = 0;
  double FMinValue = 0;
  double FMaxValue = 0;
  double FIncrement = 1;
  int FDecimals = 0;
};

class VESK_RIBBON_EXPORT TVeskRibbonSpinItem : public TVeskCustomRibbonSpinItem {
  VESK_COMPONENT(TVeskRibbonSpinItem, TVeskCustomRibbonSpinItem)
protected:
  using TVeskCustomRibbonSpinItem::TVeskCustomRibbonSpinItem;
};

/// How a combo field takes text: typed (completed from Items) or chosen from its list only.
enum class TComboStyle : uint8_t { csDropDown, csDropDownList };
VESK_ENUM_INFO(TComboStyle, "csDropDown", "csDropDownList")

/// A field with a drop part that opens the list of its Items in the ribbon's drop menu (the
/// theme's look; Up, Down, Home, End, Page Up, Page Down, a typed letter jumping to the next row
/// that starts with it, Enter, Escape and the wheel). Choosing a row sets ItemIndex and the text
/// and fires OnSelect. With csDropDown the text can be typed too, completed from the first row
/// that starts with it, and Up and Down in the editor choose the row before or after; with
/// csDropDownList a press anywhere on the field, Enter and the key tip open the list. Down, F4
/// and Alt+Down open it from the keyboard.
class VESK_RIBBON_EXPORT TVeskCustomRibbonComboItem : public TVeskCustomRibbonEditItem {
  VESK_COMPONENT(TVeskCustomRibbonComboItem, TVeskCustomRibbonEditItem)
public:
  enum { DropButtonWidth = 13, DefaultDropDownCount = 8, MaxDropDownCount = 100 };
  ~TVeskCustomRibbonComboItem() override;

  std::vector<WideString> Items() const { return FItems; }
  /// Replaces the rows; ItemIndex follows the text.
  void SetItems(std::vector<WideString> V);
  /// The row the text is (compared without regard to case), -1 for none.
  int ItemIndex() const { return FItemIndex; }
  /// Chooses a row and takes its text; an index outside the rows chooses none and keeps the text.
  void SetItemIndex(int V);
  /// Rows the list shows at a time (1 .. MaxDropDownCount).
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int V);
  TComboStyle Style() const { return FStyle; }
  void SetStyle(TComboStyle V);
  /// Opens the list below the field; returns when it has closed.
  void DropList();
  /// Fills the list for its opening (from Items; font pickers draw their rows themselves).
  virtual void PrepareList();
  bool TakesTyping() const override { return FStyle == TComboStyle::csDropDown; }

  void SetText(const WideString& Value) override;
  bool EditorKey(uint16_t Key, TShiftState Shift) override;
  bool WheelTurn(int Notches) override { return false; }
  int ButtonWidth() const override { return DropButtonWidth; }
  int ButtonKind() const override;
  void SideButtonPress(int Part) override { DropList(); }
  bool SideButtonRepeats() const override { return false; }

  /// A row was chosen (from the list, or with Up and Down in the editor).
  TNotifyEvent OnSelect;

protected:
  explicit TVeskCustomRibbonComboItem(TComponent* AOwner);
  void EditorEdited() override;
  /// A row was chosen: takes its text, fires OnSelect.
  virtual void RowChosen(int Index);
  TTBXStringList* List() const { return FList; }

private:
  void FollowText();
  std::vector<WideString> FItems;
  int FItemIndex = -1;
  int FDropDownCount = DefaultDropDownCount;
  TComboStyle FStyle = TComboStyle::csDropDown;
  size_t FTypedLength = 0;  // the text's length before the user's last edit
  TTBGroupItem* FGroup = nullptr;  // what the drop menu opens: FList alone
  TTBXStringList* FList = nullptr;
};

class VESK_RIBBON_EXPORT TVeskRibbonComboItem : public TVeskCustomRibbonComboItem {
  VESK_COMPONENT(TVeskRibbonComboItem, TVeskCustomRibbonComboItem)
protected:
  using TVeskCustomRibbonComboItem::TVeskCustomRibbonComboItem;
};

/// A combo of the screen's font families, each row drawn in its own font, the families chosen
/// last (up to RecentCount, the latest first) above the others. Its rows come from the screen as
/// the list opens and are not written to descriptions.
class VESK_RIBBON_EXPORT TVeskRibbonFontNameItem : public TVeskCustomRibbonComboItem {
  VESK_COMPONENT(TVeskRibbonFontNameItem, TVeskCustomRibbonComboItem)
public:
  enum { RecentCount = 5, DefaultFontNameWidth = 130 };
  /// The families chosen last, the latest first.
  const std::vector<WideString>& Recent() const { return FRecent; }
  void PrepareList() override;

protected:
  explicit TVeskRibbonFontNameItem(TComponent* AOwner);
  void RowChosen(int Index) override;

private:
  std::vector<WideString> FRecent;
};

/// A combo of the usual font sizes (8 to 72) that takes typed sizes too: a number from 1 to
/// MaxFontSize, rounded to a half point ("10.5"); other text is refused.
class VESK_RIBBON_EXPORT TVeskRibbonFontSizeItem : public TVeskCustomRibbonComboItem {
  VESK_COMPONENT(TVeskRibbonFontSizeItem, TVeskCustomRibbonComboItem)
public:
  enum { MaxFontSize = 1638, DefaultFontSizeWidth = 44 };
  /// The size the text stands for, 0 when it stands for none.
  double FontSize() const;
  void SetFontSize(double V);
  bool DoAcceptText(WideString& NewText) override;
  /// A size as the field shows it ("11", "10.5"), or empty for none.
  static WideString FormatSize(double V);
  /// The size a text stands for, or false.
  static bool ParseSize(const WideString& Text, double& Out);

protected:
  explicit TVeskRibbonFontSizeItem(TComponent* AOwner);
};

// ---------------------------------------------------------------------------
// Companions
// ---------------------------------------------------------------------------

/// A field's stages: the caption's width (when it shows) and a gap, then the field; the large
/// form is as wide as the wider of caption and field and as high as a large item.
class VESK_RIBBON_EXPORT TVeskRibbonEditMetrics : public TVeskCustomRibbonItemMetrics {
  VESK_COMPANION(TVeskRibbonEditMetrics, TVeskCustomRibbonItemMetrics, TVeskCustomRibbonItemMetrics)
public:
  /// Between the caption and the field.
  static constexpr int CaptionGap = 4;
  /// The field's height inside its row.
  static constexpr int FieldHeight = 20;

  void Calculate(TCanvas* Canvas, int MaxWidth) override;
  /// Width in pixels of the caption's text, as measured last.
  int CaptionWidth = 0;

  /// Whether stage S hides the caption, narrows the field, shows the large form.
  bool CaptionHidden(int S) const;
  bool FieldShrunk(int S) const;
  bool LargeAt(int S) const;
  /// The field and the caption in item rectangle R shown at stage S.
  TRect FieldRect(const TRect& R, int S) const;
  TRect CaptionRect(const TRect& R, int S) const;

protected:
  using TVeskCustomRibbonItemMetrics::TVeskCustomRibbonItemMetrics;
};

/// Fields look hot under the pointer; a left press opens the editor where it went, and a click
/// from the keyboard (Enter, the key tip, the shortcut) opens it with the text selected.
class VESK_RIBBON_EXPORT TVeskRibbonEditEvents : public TVeskCustomRibbonItemEvents {
  VESK_COMPANION(TVeskRibbonEditEvents, TVeskCustomRibbonItemEvents, TVeskCustomRibbonItemEvents)
public:
  enum { sbpNone = 0, sbpUpper = 1, sbpLower = 2 };
  ~TVeskRibbonEditEvents() override;
  TRibbonItemStates GetAllowedStates() const override;
  void MouseMove(TShiftState Shift, TPoint P) override;
  void MouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void CancelPress() override;
  void DoClick() override;
  /// A combo's list is filled before it opens, whatever opens it.
  void DoDropDown() override;
  /// The half of the side button at P (window pixels), sbpNone off it.
  int SideButtonPart(TPoint P) const;
  /// The half under the pointer, and the half held down.
  int HotPart = sbpNone;
  int PressedPart = sbpNone;

protected:
  explicit TVeskRibbonEditEvents(TVeskCustomRibbonItem* AItem);

private:
  void SetParts(int Hot, int Pressed);
  std::unique_ptr<TRepeatTimer> FRepeat;
  bool FPressActed = false;  // the last press opened the editor or the list: its click does not
};

/// The caption, and the menu theme's edit field (normal, hot, focused, disabled) with the text
/// or the greyed hint.
class VESK_RIBBON_EXPORT TVeskRibbonEditPainter : public TVeskCustomRibbonItemPainter {
  VESK_COMPANION(TVeskRibbonEditPainter, TVeskCustomRibbonItemPainter, TVeskCustomRibbonItemPainter)
public:
  /// Left of the text inside the field's frame.
  static constexpr int TextMargin = 3;
  void Paint(TCanvas* Canvas, const TRect& Rect) override;

protected:
  using TVeskCustomRibbonItemPainter::TVeskCustomRibbonItemPainter;
};

/// Registers the field classes for descriptions (part of the ribbon's registration).
VESK_RIBBON_EXPORT void RegisterRibbonEditClasses();

}  // namespace vesk
