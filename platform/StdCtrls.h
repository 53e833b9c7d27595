#pragma once
// Plain controls: push button, check box, edit box, label and panel. The first three wrap
// the Qt widget of their kind, which fills the control.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/VeskExport.h>

class QPushButton;
class QCheckBox;
class QLineEdit;

namespace vesk {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
VESK_ENUM_INFO(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
VESK_ENUM_INFO(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")

/// A push button; OnClick fires when it is clicked.
class VESK_PLATFORM_EXPORT TButton : public TControl {
  Q_OBJECT
  VESK_COMPONENT(TButton, TControl)
public:
  enum { DefaultWidth = 75, DefaultHeight = 25 };
  QPushButton* Widget() const { return FButton; }
  void Click() override;

protected:
  explicit TButton(TComponent* AOwner);
  void Resize() override;
  void CaptionChanged() override;
  QWidget* FocusTarget() override;

private:
  QPushButton* FButton;
};

/// A check box; a click toggles Checked and fires OnClick, as does setting Checked in code
/// (but not while loading).
class VESK_PLATFORM_EXPORT TCheckBox : public TControl {
  Q_OBJECT
  VESK_COMPONENT(TCheckBox, TControl)
public:
  enum { DefaultWidth = 97, DefaultHeight = 17 };
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  QCheckBox* Widget() const { return FBox; }

protected:
  explicit TCheckBox(TComponent* AOwner);
  void Resize() override;
  void CaptionChanged() override;
  QWidget* FocusTarget() override;

private:
  QCheckBox* FBox;
  bool FChecked = false;
};

/// A one-line edit box; OnChange fires after every change of Text.
class VESK_PLATFORM_EXPORT TEdit : public TControl {
  Q_OBJECT
  VESK_COMPONENT(TEdit, TControl)
public:
  enum { DefaultWidth = 121, DefaultHeight = 21 };
  WideString Text() const;
  void SetText(const WideString& Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  /// The most characters the box takes; 0 for no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  QLineEdit* Widget() const { return FEdit; }
  TNotifyEvent OnChange;

protected:
  explicit TEdit(TComponent* AOwner);
  void Resize() override;
  void ColorChanged() override;
  QWidget* FocusTarget() override;
  virtual void Change() { OnChange(this); }

private:
  QLineEdit* FEdit;
  int FMaxLength = 0;
};

/// A text label. '&' marks the mnemonic letter and "&&" stands for '&'. With AutoSize it
/// takes the size of its text (keeping its left edge, or its right edge when right-aligned).
class VESK_PLATFORM_EXPORT TLabel : public TCustomControl {
  Q_OBJECT
  VESK_COMPONENT(TLabel, TCustomControl)
public:
  enum { DefaultWidth = 65, DefaultHeight = 17 };
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  void Loaded() override;

protected:
  explicit TLabel(TComponent* AOwner);
  void Paint() override;
  void CaptionChanged() override;
  void FontChanged() override;
  void ColorChanged() override;

private:
  int TextFlags() const;
  void AdjustBounds();

  TAlignment FAlignment = TAlignment::taLeftJustify;
  bool FAutoSize = true;
  bool FTransparent = false;
  bool FWordWrap = false;
};

/// A container with bevels and a centred caption.
class VESK_PLATFORM_EXPORT TPanel : public TCustomControl {
  Q_OBJECT
  VESK_COMPONENT(TPanel, TCustomControl)
public:
  enum { DefaultWidth = 185, DefaultHeight = 41 };
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);

protected:
  explicit TPanel(TComponent* AOwner);
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;

private:
  void Changed();

  TAlignment FAlignment = TAlignment::taCenter;
  TBevelCut FBevelInner = TBevelCut::bvNone;
  TBevelCut FBevelOuter = TBevelCut::bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
};

}  // namespace vesk
