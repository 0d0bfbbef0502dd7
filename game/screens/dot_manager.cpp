/*
 * Marks the dots whose page index equals the given page and unmarks the others, skipping empty
 * references.
 */
#include "game/screens/dot_manager.h"

#include "game/screens/dot_select_pagg.h"

namespace qv {

void DotManager::setActiveListDot(int page) {
    for (auto& dot : listDot)
        if (DotSelectPagg* d = dot.Get())
            if (Image* mark = d->dotActive.Get()) mark->SetEnabled(d->indexPagg == page);
}

}  // namespace qv
