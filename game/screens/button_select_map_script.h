// One map button of the map selection: its number, stars, lock and current-map marker. It learns its map
// after it is spawned, so it refreshes at the end of the frame in which it was shown.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/text.h"

namespace qv {

class ButtonSelectMapScript : public Component {
  public:
    int map = 0;
    Ref<Text> textLevel;
    Ref<Object> _1sao, _2sao, _3sao;  // each inside its own slot; the slots' parent is the star row
    Ref<Object> lockMap;
    Ref<Object> isMap;

    template <class F>
    static void Reflect(F& f) {
        f.Field("map", &ButtonSelectMapScript::map);
        f.Field("textLevel", &ButtonSelectMapScript::textLevel);
        f.Field("_1sao", &ButtonSelectMapScript::_1sao);
        f.Field("_2sao", &ButtonSelectMapScript::_2sao);
        f.Field("_3sao", &ButtonSelectMapScript::_3sao);
        f.Field("lockMap", &ButtonSelectMapScript::lockMap);
        f.Field("isMap", &ButtonSelectMapScript::isMap);
    }

    void OnClickButtonSelectMap();
    // The look of a button handed back to the pool: locked, no stars.
    void SetLock();
    void Refresh();

    void OnCreated() override;
    void OnEnabled() override;

  private:
    Routine RefreshAtEndOfFrame();
    Object* StarRow() const;
};

}  // namespace qv
