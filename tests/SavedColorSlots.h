#pragma once
// Tests that set the colour slots they probe put the scheme back afterwards: Save() in init(),
// Restore() in cleanup().

#include <VeskRibbon/VeskRibbonColors.h>

#include <cstdint>
#include <vector>

namespace vesk::test {

class TSavedColorSlots {
public:
  void Save() {
    FValues.clear();
    for (const TColorSlotInfo& S : ColorSlots()) FValues.push_back(*S.Slot);
  }
  void Restore() const {
    size_t K = 0;
    for (const TColorSlotInfo& S : ColorSlots()) *S.Slot = FValues[K++];
  }

private:
  std::vector<uint32_t> FValues;
};

}  // namespace vesk::test
