// The card a ride opens with: the map's number, the name of its region and its three star times, for a
// moment before the countdown. Every map load (the first ride, a replay, the next map) brings it up, a revive
// does not: it comes with the star times the map publishes when it is created. A tap on the card cuts it
// short. Game time stands still from the card until the countdown's "GO!!!" is over; then the first-ride
// tutorial gets its turn. The pause menu or a video opened over the card holds it: the card waits, a count
// under way starts again, and time is left to whoever holds the ride to give back (the pause menu's resume).
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/countdown_script.h"
#include "game/screens/ride_tutorial.h"

namespace qv {

class RideIntro : public Component {
  public:
    Ref<Object> card;
    Ref<Text> textMap;     // "MAP 12"
    Ref<Text> textRegion;  // the region's name
    Ref<Text> textStar3;   // the star times, "25 s"
    Ref<Text> textStar2;
    Ref<Text> textStar1;
    Ref<Button> skipButton;  // the card itself: a tap ends it early
    Ref<CountdownScript> countdown;
    Ref<RideTutorial> tutorial;
    std::vector<std::string> regionNames;  // by background number, from 1
    float introSeconds = 1.8f;             // real s the card shows for

    template <class F>
    static void Reflect(F& f) {
        f.Field("card", &RideIntro::card);
        f.Field("textMap", &RideIntro::textMap);
        f.Field("textRegion", &RideIntro::textRegion);
        f.Field("textStar3", &RideIntro::textStar3);
        f.Field("textStar2", &RideIntro::textStar2);
        f.Field("textStar1", &RideIntro::textStar1);
        f.Field("skipButton", &RideIntro::skipButton);
        f.Field("countdown", &RideIntro::countdown);
        f.Field("tutorial", &RideIntro::tutorial);
        f.Field("regionNames", &RideIntro::regionNames);
        f.Field("introSeconds", &RideIntro::introSeconds, "s");
    }

    // The region of a background number ("" when the layout names none).
    std::string RegionName(int background) const;
    // Whether the card or the countdown after it is due or under way.
    bool running() const { return running_ || pending_; }

    void OnCreated() override;
    void Frame() override;
    void OnDisabled() override;

  private:
    Routine Intro();
    // The pause menu is open or a video plays over the ride.
    static bool Held();
    void FillCard();

    int limits_[3] = {0, 0, 0};  // seconds for 1, 2 and 3 stars
    bool pending_ = false;       // a map was loaded: its card comes next frame
    bool skipped_ = false;
    bool running_ = false;
};

}  // namespace qv
