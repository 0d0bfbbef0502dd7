// One page of 15 map buttons, taken from the object pool when the page shows and given back when it goes,
// with the page arrows and the row of page dots. Page p holds maps 15p+1 to 15p+15; pages 0 to 5 can be
// reached, and maps above 80 answer "Coming Soon!" or stay locked.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class Template;

class PaggSelectLevel : public Component {
  public:
    static constexpr int countLevelInPagg = 15;
    static constexpr int LAST_PAGE = 5;  // the next arrow shows below this page

    std::string level = "UI/ButtonMap";  // the map button template, spawned from the pool
    Ref<Object> buttonNextMap;
    Ref<Object> buttonBackMap;
    Ref<Object> Dotmanager;  // carries the DotManager

    template <class F>
    static void Reflect(F& f) {
        f.Field("level", &PaggSelectLevel::level);
        f.Field("buttonNextMap", &PaggSelectLevel::buttonNextMap);
        f.Field("buttonBackMap", &PaggSelectLevel::buttonBackMap);
        f.Field("Dotmanager", &PaggSelectLevel::Dotmanager);
        f.Action("OnclickNextPagg", &PaggSelectLevel::OnclickNextPagg);
        f.Action("OnclickBackPagg", &PaggSelectLevel::OnclickBackPagg);
    }

    void OnclickNextPagg();
    void OnclickBackPagg();
    void ActionDespawAndSpaw(int page);
    void SpawCurrenPagg(int page);
    void DeSpawCurrenpagg();

    int indexPagg() const { return indexPagg_; }
    // The button in slot i of the page shown (nullptr when empty or given back).
    Object* Slot(int i) const;

    void OnEnabled() override;

  private:
    int countPagg_ = LAST_PAGE;
    int indexPagg_ = 0;
    std::array<Ref<Object>, countLevelInPagg> listLevelIsActive_;
    std::shared_ptr<const Template> template_;
};

}  // namespace qv
