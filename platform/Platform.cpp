#include "Platform.h"

namespace vesk {

void RegisterPlatformClasses() {
  for (const TClassInfo* C :
       {&TControl::StaticClass(), &TCustomControl::StaticClass(), &TForm::StaticClass(), &TButton::StaticClass(),
        &TCheckBox::StaticClass(), &TEdit::StaticClass(), &TLabel::StaticClass(), &TPanel::StaticClass(),
        &TImageList::StaticClass(), &TPopupMenu::StaticClass(), &TMenuItem::StaticClass()})
    RegisterClass(*C);
}

}  // namespace vesk
