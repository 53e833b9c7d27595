#pragma once
// Items that take text: an edit field, a spin edit for numbers, a drop-down edit whose button
// opens its subitems, and a combo box whose button opens a list of strings. The field is
// painted through the theme; a press on it opens an in-place editor over it.
//
// Sections: TTBXEditItem and its viewer · TTBXSpinEditItem · TTBXDropDownItem ·
// TTBXComboBoxItem.

#include <VeskRibbon/StrList.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskExport.h>

#include <QPointer>

#include <QLineEdit>

#include <memory>

class QTimer;

namespace vesk {

class TTBXStringList;

// ---------------------------------------------------------------------------
// TTBXEditItem
// ---------------------------------------------------------------------------

/// Sender, the text proposed, and whether to take it (set false to keep the old text).
using TTBAcceptTextEvent = TEvent<void(TObject* Sender, WideString& NewText, bool& Accept)>;

/// A one-line edit field, with an optional caption before it.
class VESK_TBX_EXPORT TTBXEditItem : public TTBXItem {
  VESK_COMPONENT(TTBXEditItem, TTBXItem)
public:
  /// Pixels of the field (clamped to 0 .. MaxEditWidth).
  enum { MaxEditWidth = 4000, DefaultEditWidth = 64 };
  const WideString& Text() const { return FText; }
  /// Sets the text; OnChange fires when it changed.
  virtual void SetText(const WideString& Value);
  /// Shown before the field.
  const WideString& EditCaption() const { return FEditCaption; }
  void SetEditCaption(const WideString& Value);
  int EditWidth() const { return FEditWidth; }
  void SetEditWidth(int Value);
  /// The most characters the editor takes; 0 for no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value) { FMaxLength = std::max(0, Value); }

  /// What the field shows when no editor is open.
  virtual WideString DisplayText() const { return FText; }
  /// An edit ends with NewText: OnAcceptText may change or refuse it; returns whether the
  /// text is taken. Subclasses check the text first (a spin edit takes numbers only).
  virtual bool DoAcceptText(WideString& NewText);
  /// The width of the field's side button (0: none) and its kind (an ebk value).
  virtual int ButtonWidth() const { return 0; }
  virtual int ButtonKind() const { return 0; }
  /// A press on the side button at Y (relative to the viewer) of a viewer Height high.
  virtual void ButtonPressed(int Y, int Height) {}
  /// A key in the open editor; returns true when it was used (a spin edit steps on Up/Down).
  virtual bool EditorKey(uint16_t Key) { return false; }

  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

  /// After every change of Text.
  TNotifyEvent OnChange;
  TTBAcceptTextEvent OnAcceptText;

protected:
  explicit TTBXEditItem(TComponent* AOwner);

private:
  WideString FText;
  WideString FEditCaption;
  int FEditWidth = DefaultEditWidth;
  int FMaxLength = 0;
};

/// Shows an edit item: caption, themed field with its side button, and the in-place editor.
class VESK_TBX_EXPORT TTBXEditItemViewer : public TTBItemViewer {
public:
  TTBXEditItemViewer(TTBView* AView, TTBCustomItem* AItem);
  ~TTBXEditItemViewer() override;
  TTBXEditItem* EditItem() const { return static_cast<TTBXEditItem*>(Item()); }

  /// The field (frame and button included), relative to the viewer.
  TRect FieldRect() const;
  /// The in-place editor while editing, else nullptr.
  QLineEdit* Editor() const { return FEditor.data(); }
  bool Editing() const { return !FEditor.isNull(); }
  /// Opens the editor over the field, text selected and focused.
  void BeginEdit();
  /// Closes the editor; with Accept its text goes to the item (if the item takes it).
  void EndEdit(bool Accept);

  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
  TCursor GetCursor(TPoint P) override;
  void Leaving() override;
  void MouseMove(int X, int Y) override;
  void MouseDown(TShiftState Shift, int X, int Y, bool& Handled) override;
  void MouseUp(int X, int Y, bool& Handled) override;
  bool MouseWheel(int WheelDelta, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool IsPtInButtonPart(int X, int Y) const override;
  /// Over the field's side button (a drop-down or spin button).
  bool IsPtInSideButton(int X, int Y) const;
  /// The part of the side button at (X, Y): sbpNone off it, else sbpUpper or sbpLower half.
  int SideButtonPart(int X, int Y) const;
  /// The part under the pointer, and the part the pointer holds down (sbp values).
  int HotButtonPart() const { return FHotPart; }
  int PressedButtonPart() const { return FPressedPart; }
  enum { sbpNone = 0, sbpUpper = 1, sbpLower = 2 };
  bool ClickClosesMenu() const override { return false; }

private:
  /// Left of the field: the image column in popups and the caption.
  int FieldLeft(TCanvas* Canvas) const;
  int CaptionLeft() const;
  QPointer<QLineEdit> FEditor;
  QPointer<QWidget> FFocusBefore;  // where the focus goes back when the edit ends
  /// The side button's area, relative to the viewer.
  TRect SideButtonRect() const;
  void SetButtonParts(int Hot, int Pressed);
  /// Steps again while a spin half is held down under the pointer.
  void RepeatStep();
  std::unique_ptr<QTimer> FRepeat;
  int FCaptionWidth = 0;  // measured by CalcSize
  int FHotPart = sbpNone;
  int FPressedPart = sbpNone;
  bool FEnding = false;
};

// ---------------------------------------------------------------------------
// TTBXSpinEditItem
// ---------------------------------------------------------------------------

/// An edit field for a whole number with a spin button: its upper half, Up and a wheel turn
/// away add Increment, its lower half, Down and a turn towards the user subtract it. Text shows
/// Prefix, the value and Postfix.
class VESK_TBX_EXPORT TTBXSpinEditItem : public TTBXEditItem {
  VESK_COMPONENT(TTBXSpinEditItem, TTBXEditItem)
public:
  int Value() const { return FValue; }
  /// Sets the value, held to MinValue .. MaxValue when MaxValue > MinValue.
  void SetValue(int Value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int Value) { FIncrement = Value; }
  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value);
  const WideString& Prefix() const { return FPrefix; }
  void SetPrefix(const WideString& Value);
  const WideString& Postfix() const { return FPostfix; }
  void SetPostfix(const WideString& Value);
  bool SpaceAfterPrefix() const { return FSpaceAfterPrefix; }
  void SetSpaceAfterPrefix(bool Value);
  bool SpaceBeforePostfix() const { return FSpaceBeforePostfix; }
  void SetSpaceBeforePostfix(bool Value);
  /// Adds Steps times Increment.
  void Step(int Steps);
  /// Takes the number a text stands for as the value; other text changes nothing.
  void SetText(const WideString& Value) override;

  /// The value a text stands for (prefix and postfix may be left out), or false.
  bool ParseText(const WideString& S, int& Out) const;
  bool DoAcceptText(WideString& NewText) override;
  int ButtonWidth() const override;
  int ButtonKind() const override { return ebkSpin; }
  void ButtonPressed(int Y, int Height) override;
  bool EditorKey(uint16_t Key) override;

  /// After every change of Value.
  TNotifyEvent OnValueChange;

protected:
  explicit TTBXSpinEditItem(TComponent* AOwner);

private:
  WideString FormatValue(int V) const;
  void UpdateText();
  int Clamp(int V) const;
  int FValue = 0;
  int FIncrement = 1;
  int FMinValue = 0;
  int FMaxValue = 0;
  WideString FPrefix;
  WideString FPostfix;
  bool FSpaceAfterPrefix = true;
  bool FSpaceBeforePostfix = true;
};

// ---------------------------------------------------------------------------
// TTBXDropDownItem
// ---------------------------------------------------------------------------

/// An edit field with a drop-down button that opens the item's subitems below it.
class VESK_TBX_EXPORT TTBXDropDownItem : public TTBXEditItem {
  VESK_COMPONENT(TTBXDropDownItem, TTBXEditItem)
public:
  int ButtonWidth() const override;
  int ButtonKind() const override { return ebkDropDown; }
  TTBPopupWindowClass GetPopupWindowClass() const override;

protected:
  explicit TTBXDropDownItem(TComponent* AOwner);
};

/// The popup of an edit item's button.
class VESK_TBX_EXPORT TTBXEditPopupWindow : public TTBXPopupWindow {
public:
  TTBXEditPopupWindow(TTBPopupChain* AChain, TTBCustomItem* AItem, TTBView* AParentView);
};

// ---------------------------------------------------------------------------
// TTBXComboBoxItem
// ---------------------------------------------------------------------------

/// A drop-down edit whose button opens a list of Strings; choosing a row sets ItemIndex and
/// the text.
class VESK_TBX_EXPORT TTBXComboBoxItem : public TTBXDropDownItem {
  VESK_COMPONENT(TTBXComboBoxItem, TTBXDropDownItem)
public:
  ~TTBXComboBoxItem() override;
  TStringList* Strings() const;
  /// The chosen row, -1 for none; a value outside the rows sets -1.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  int MaxVisibleItems() const;
  void SetMaxVisibleItems(int Value);
  /// Up and Down choose the row before or after the chosen one.
  bool EditorKey(uint16_t Key) override;
  /// The list its button opens (the item's own child, never streamed).
  TTBXStringList* List() const { return FList; }

  /// After a row was chosen from the list.
  TNotifyEvent OnItemClick;

protected:
  explicit TTBXComboBoxItem(TComponent* AOwner);

private:
  TTBXStringList* FList = nullptr;
};

}  // namespace vesk
