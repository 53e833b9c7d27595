#pragma once
// String lists: an ordered list of strings that a component holds as a published property
// and that descriptions write as `Strings.Strings = ( 'one' 'two' )`.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskExport.h>

#include <vector>

namespace vesk {

/// An ordered list of strings. Its one published property, Strings, carries the whole list.
class VESK_PLATFORM_EXPORT TStringList : public TPersistent {
  VESK_CLASS(TStringList, TPersistent)
public:
  /// Owner is the object that holds the list as a property (for name paths), or nullptr.
  explicit TStringList(TPersistent* Owner = nullptr) : FOwner(Owner) {}

  int Count() const { return static_cast<int>(FStrings.size()); }
  /// The string at Index; raises EListError "List index out of bounds (n)" outside the list.
  const WideString& Strings(int Index) const;
  void Put(int Index, const WideString& S);
  int Add(const WideString& S);
  /// Inserts before Index; Index = Count appends. Raises EListError outside 0 .. Count.
  void Insert(int Index, const WideString& S);
  void Delete(int Index);
  void Clear();
  int IndexOf(const WideString& S) const;

  std::vector<WideString> List() const { return FStrings; }
  void SetList(std::vector<WideString> Value);

  void Assign(const TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }

  /// Fires after every change.
  TNotifyEvent OnChange;

private:
  void CheckIndex(int Index, int Limit) const;
  void Changed() { OnChange(this); }

  TPersistent* FOwner;
  std::vector<WideString> FStrings;
};

}  // namespace vesk
