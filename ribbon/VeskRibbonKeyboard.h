#pragma once
// Moving among items with the arrow keys by where they show, shared by the ribbon's keyboard
// focus and an open chunk popup's keys.

#include <VeskRibbon/VeskExport.h>
#include <VeskRibbon/VeskRibbonBase.h>

#include <cstdint>
#include <vector>

namespace vesk {

enum class TKeyDirection : uint8_t { kdLeft, kdRight, kdUp, kdDown };

/// F4 opens a drop-down, as Down does.
inline constexpr uint16_t VK_F4 = VK_F1 + 3;

/// Command items and check boxes act on keys; labels and separators only show.
VESK_RIBBON_EXPORT bool ActsOnKeys(const TVeskCustomRibbonItem* Item);
/// The chunk's dialog launcher can be pressed.
VESK_RIBBON_EXPORT bool LauncherEnabled(const TVeskCustomRibbonChunk* Chunk);
/// The stop nearest From in direction D by where they show (all in one window's pixels), or
/// nullptr. Across, the next column wins (a stop beside From in the same row before one lower
/// or higher), then the stop whose top is closest; up and down, only stops of the same column
/// count. Tabs are never neighbours.
VESK_RIBBON_EXPORT TVeskCustomRibbonItem* NeighbourStop(const std::vector<TVeskCustomRibbonItem*>& Stops, TVeskCustomRibbonItem* From,
                                     TKeyDirection D);
/// Shows Item as the keys' item: hot, or a whole chunk's launcher hot.
VESK_RIBBON_EXPORT void ShowKeyLook(TVeskCustomRibbonItem* Item);
/// Takes the keys' look off Item: back to what the pointer says.
VESK_RIBBON_EXPORT void DropKeyLook(TVeskCustomRibbonItem* Item);

}  // namespace vesk
