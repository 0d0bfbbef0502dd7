// Makes the button on the same object click: every press of it asks the audio manager for the click sound.
#pragma once

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class Button;

class AudioClickButton : public Component {
  public:
    static void Reflect(Fields<AudioClickButton>&) {}
    void OnCreated() override;

  private:
    Button* thisButton = nullptr;
};

}  // namespace qv
