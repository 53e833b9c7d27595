#include <VeskRibbon/TBXThemes.h>

#include <VeskRibbon/Controls.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace vesk {

namespace {

// Turns the application's reports of a changed look into one system-change announcement.
class TSystemWatcher : public QObject {
public:
  explicit TSystemWatcher(QCoreApplication* App) : QObject(App) {
    App->installEventFilter(this);
    // A plain QCoreApplication has no screens, so the screen signals are connected only for a GUI
    // application.
    if (auto* Gui = qobject_cast<QGuiApplication*>(App)) {
      connect(Gui, &QGuiApplication::screenAdded, this, [this] { Schedule(); });
      connect(Gui, &QGuiApplication::screenRemoved, this, [this] { Schedule(); });
      connect(Gui, &QGuiApplication::primaryScreenChanged, this, [this] { Schedule(); });
    }
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // a palette or platform theme change reaches every window; announce it once
    if (Event->type() == QEvent::ApplicationPaletteChange || Event->type() == QEvent::ThemeChange) Schedule();
    // The base filter returns false, so the watched event still reaches its receiver.
    return QObject::eventFilter(Watched, Event);
  }

private:
  // Reports that arrive while a call is queued are dropped: five in one burst give one
  // announcement. The flag is cleared before listeners run, so a change they cause is announced
  // again.
  void Schedule() {
    if (FPending) return;
    FPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          FPending = false;
          NotifySystemChange(scsSystemSettings);
        },
        Qt::QueuedConnection);
  }

  bool FPending = false;
};

struct TThemeEntry {
  WideString Name;
  TTBXThemeFactory Factory;
};

struct TRegistry {
  std::vector<TThemeEntry> Themes;
  std::unique_ptr<TTBXTheme> Current;
  std::vector<ITBXThemeListener*> Listeners;
  std::vector<ITBXSystemChangeListener*> SystemListeners;
  // Goes null when the application deletes the watcher, its child; the next system registration
  // can then create another.
  QPointer<TSystemWatcher> Watcher;
  bool Announcing = false;

  // the current theme goes first, while the lists it may unregister from still exist
  ~TRegistry() { Current.reset(); }

  // The pointer leads into Themes, so it holds only until the next registration.
  const TThemeEntry* Find(const WideString& Name) const {
    auto It = std::find_if(Themes.begin(), Themes.end(), [&](const TThemeEntry& E) { return SameText(E.Name, Name); });
    return It == Themes.end() ? nullptr : &*It;
  }

  void Announce(int Step) {
    // a copy, so that components may unregister (or register others) while they hear it
    const std::vector<ITBXThemeListener*> Copy = Listeners;
    for (ITBXThemeListener* L : Copy)
      if (std::find(Listeners.begin(), Listeners.end(), L) != Listeners.end()) L->ThemeChanged(Step);
  }
};

/// Marks a change as being announced for a scope.
struct TAnnouncing {
  bool& Flag;
  explicit TAnnouncing(bool& F) : Flag(F) { Flag = true; }
  ~TAnnouncing() { Flag = false; }
};

// Built on first use, so themes can be registered from static initialisers in whatever order those
// run.
TRegistry& Registry() {
  static TRegistry Instance;
  return Instance;
}

template <class T>
void AddOnce(std::vector<T*>& List, T* Item) {
  if (Item && std::find(List.begin(), List.end(), Item) == List.end()) List.push_back(Item);
}

}  // namespace

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

void RegisterTBXTheme(const WideString& Name, TTBXThemeFactory Factory) {
  TRegistry& R = Registry();
  if (Name.empty()) throw Exception(u"A theme needs a name to be registered");
  if (!Factory) throw Exception(u"Theme \"" + Name + u"\" is registered without a class");
  if (R.Find(Name)) throw Exception(u"A theme named \"" + Name + u"\" is already registered");
  R.Themes.push_back({Name, std::move(Factory)});
}

bool IsTBXThemeRegistered(const WideString& Name) { return Registry().Find(Name) != nullptr; }

std::vector<WideString> RegisteredTBXThemes() {
  std::vector<WideString> Names;
  for (const TThemeEntry& E : Registry().Themes) Names.push_back(E.Name);
  return Names;
}

bool TBXSetTheme(const WideString& Name) {
  TRegistry& R = Registry();
  if (R.Announcing) throw Exception(u"Theme \"" + Name + u"\" cannot be selected while a theme change is announced");
  const TThemeEntry* Entry = R.Find(Name);
  if (!Entry) return false;

  std::unique_ptr<TTBXTheme> New;
  if (!R.Current || !SameText(R.Current->Name(), Entry->Name)) {
    New = Entry->Factory(Entry->Name);
    if (!New) throw Exception(u"The class of theme \"" + Entry->Name + u"\" created no theme");
  }

  const TAnnouncing Guard(R.Announcing);
  std::unique_ptr<TTBXTheme> Old;  // destroyed on return, after the last step
  R.Announce(tcsBeforeChange);
  if (New) {
    Old = std::move(R.Current);
    R.Current = std::move(New);
  }
  R.Announce(tcsChanged);
  R.Announce(tcsAfterChange);
  return true;
}

// The registry owns the object. Ask again after a theme change instead of keeping the pointer,
// because the old theme is destroyed once the last step has been sent.
TTBXTheme* CurrentTheme() { return Registry().Current.get(); }

void NotifyThemeColorsChanged() {
  TRegistry& R = Registry();
  if (R.Announcing) return;
  const TAnnouncing Guard(R.Announcing);
  R.Announce(tcsColorsChanged);
}

TThemeRepainter::TThemeRepainter(TControl* AControl) : FControl(AControl) { AddThemeNotification(this); }

TThemeRepainter::~TThemeRepainter() { RemoveThemeNotification(this); }

void TThemeRepainter::ThemeChanged(int Step) {
  if ((Step == tcsChanged || Step == tcsColorsChanged) && FControl) FControl->Invalidate();
}

// ---------------------------------------------------------------------------
// Notifications
// ---------------------------------------------------------------------------

void AddThemeNotification(ITBXThemeListener* Listener) { AddOnce(Registry().Listeners, Listener); }

void RemoveThemeNotification(ITBXThemeListener* Listener) { std::erase(Registry().Listeners, Listener); }

void AddSystemChangeNotification(ITBXSystemChangeListener* Listener) {
  TRegistry& R = Registry();
  AddOnce(R.SystemListeners, Listener);
  if (!R.Watcher)
    if (QCoreApplication* App = QCoreApplication::instance()) R.Watcher = new TSystemWatcher(App);
}

void RemoveSystemChangeNotification(ITBXSystemChangeListener* Listener) {
  std::erase(Registry().SystemListeners, Listener);
}

void NotifySystemChange(int Step) {
  TRegistry& R = Registry();
  // Copied and checked again for each listener, as in Announce, so a listener removed by an
  // earlier one is not called.
  const std::vector<ITBXSystemChangeListener*> Copy = R.SystemListeners;
  for (ITBXSystemChangeListener* L : Copy)
    if (std::find(R.SystemListeners.begin(), R.SystemListeners.end(), L) != R.SystemListeners.end())
      L->SystemChanged(Step);
}

}  // namespace vesk
