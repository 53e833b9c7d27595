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

namespace vesk {

class TFieldEditor;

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
  /// The next (Forward) or previous field of the current tab to go to with Tab; the item itself
  /// when it is the only one.
  TVeskCustomRibbonEditItem* NeighbourField(bool Forward) const;

private:
  bool EditorKeyPressed(uint16_t Key, TShiftState Shift);
  void PrepareEditor();
  void StoreText(const WideString& Value, bool Repaint);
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
  TRibbonItemStates GetAllowedStates() const override;
  void MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void DoClick() override;

protected:
  using TVeskCustomRibbonItemEvents::TVeskCustomRibbonItemEvents;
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
