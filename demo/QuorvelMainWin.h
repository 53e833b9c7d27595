#pragma once
// The demo's main window. Its ribbon and most of its controls come from the form description
// compiled into the program (QuorvelMainWin.vrd); the window publishes the handlers that the
// description names and adds the controls that have no description class of the suite.

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Types.h>

#include <QPointer>

#include <functional>

class QSettings;

namespace vesk {

class TButton;
class TCanvas;
class TVeskRibbon;
class TVeskRibbonApplicationMenu;
class TVeskRibbonCoolColors;

namespace demo {
class TFlipPanel;
class TSLHColorPicker;
}  // namespace demo

class TQuorvelMainWin : public TForm {
  Q_OBJECT
  VESK_COMPONENT(TQuorvelMainWin, TForm)
public:
  /// The window's description among the program's resources.
  static constexpr const char* DescriptionResource = ":/quorvel/QuorvelMainWin.vrd";
  /// The name under which FormCreate and Button3Click select the menu theme.
  static constexpr const char16_t* MenuThemeName = u"VeskRibbon";

  /// Registers the window's class and the demo's own controls for descriptions. Call after
  /// InitializeRibbonSuite; further calls do nothing.
  static void RegisterClasses();
  /// Creates the window from its description resource and fires OnCreate. The window is
  /// owned by AOwner (nullptr: the caller frees it). Raises EReadError when the description
  /// does not load and Exception when the resource is missing.
  static TQuorvelMainWin* CreateFromDescription(TComponent* AOwner = nullptr);

  /// Fills the image lists and adds the window's extra controls before anything else of the
  /// window finishes loading, so that the ribbon's first layout sees the pictures.
  void Loaded() override;

  // Handlers named by the description.
  void FormCreate(TObject* Sender);
  void OpenDialog(TObject* Sender);
  void VeskRibbonItem4Click(TObject* Sender);
  void ShowTabsClick(TObject* Sender);
  void ShowToolbarClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  // The colour sets' cells.
  void StandardColorsGetColorInfo(TObject* Sender, int Col, int Row, TColor& Color, WideString& Name);
  void ThemeColorsGetColorInfo(TObject* Sender, int Col, int Row, TColor& Color, WideString& Name);
  void HighlightSetGetColorInfo(TObject* Sender, int Col, int Row, TColor& Color, WideString& Name);
  // The rows of the underline list and of the colour-scheme list.
  void vskResizeList1DrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, int AIndex, int AHoverIndex,
                              bool& DrawDefault);
  void vskResizeList2DrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, int AIndex, int AHoverIndex,
                              bool& DrawDefault);
  // The table-size selector of the Table drop-down.
  void vskTableSizeSelector1CellClick(TObject* Sender, int& ACol, int& ARow, bool& AllowChange);
  void vskTableSizeSelector1SizeChanged(TObject* Sender, int ACol, int ARow);

  /// The key under which the window keeps the ribbon's saved state in its settings.
  static constexpr const char* RibbonStateKey = "ribbon/state";
  /// Puts back what the user arranged in the ribbon last time (the state kept in Settings):
  /// the toolbar, minimised, the current tab, the colour "Change Color" chose and the sizes of
  /// the resize lists; the colour picker and the menus follow the colour. False when Settings
  /// kept none or not all of it could be restored.
  bool RestoreRibbonState(const QSettings& Settings);
  /// Keeps the ribbon's state in Settings for RestoreRibbonState.
  void SaveRibbonState(QSettings& Settings) const;

  /// Shows Text in a modal message box with one OK button, or hands it to OnShowMessage when
  /// that is set (tests read the texts there).
  void ShowMessage(const WideString& Text);
  std::function<void(const WideString& Text)> OnShowMessage;

  // Components of the window (not owned by the caller). The named ones raise Exception when
  // the description lacks them.
  TVeskRibbon* Ribbon() const;
  TVeskRibbonCoolColors* CoolColors() const;
  demo::TSLHColorPicker* ColorPicker() const;
  /// The panel with the tool box and the button captioned "确定" (unnamed, so kept here).
  demo::TFlipPanel* FlipPanel() const;
  TButton* ThemedButton() const;
  /// The menu of the toolbar's "File" item: New, Open, Save, Save As, Print, Close, recent files.
  TVeskRibbonApplicationMenu* ApplicationMenu() const;

  ~TQuorvelMainWin() override;

protected:
  explicit TQuorvelMainWin(TComponent* AOwner);
  /// The window's background is the desktop palette's.
  void PaletteChanged() override;

private:
  template <class T>
  T* Need(const WideString& ComponentName) const;
  void FillImageLists();
  void CreateExtraControls();
  /// The application menu that the toolbar's "File" item opens.
  void CreateApplicationMenu();
  /// The quick-access menu's items add the item right-clicked to the toolbar (or remove it).
  void WireQuickAccessMenu();

  QPointer<demo::TFlipPanel> FFlipPanel;
  QPointer<TButton> FThemedButton;
};

}  // namespace vesk
