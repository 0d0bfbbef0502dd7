/*
 * Ties the shared cover behaviour to the blackPanel channel.
 */
#include "game/core/black_panel.h"

#include "game/core/rx_manager.h"

namespace qv {

BlackPanel::BlackPanel() : CoverPanel(RxManager::blackPanel, "BlackPanel") {}

}  // namespace qv
