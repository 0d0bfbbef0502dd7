// The other content files: skeletons, sprites, the skin catalogue, the mixer and the layer table. The first
// byte picks the loader, the rest is the file.
#include "engine/audio/mixer_description.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/sprite_library.h"
#include "engine/skeleton/skeleton_data.h"
#include "fuzz_support.h"
#include "game/skins/skin_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    qv::fuzz::Quiet();
    const std::string text = qv::fuzz::Text(data + 1, size - 1);
    qv::DataError error;
    switch (data[0] % 5) {
        case 0:
            qv::SkeletonData::FromText(text, "skeleton.json", error);
            break;
        case 1: {
            qv::Sprite sprite;
            qv::SpriteLibrary::Parse(text, "sprite.json", sprite, error);
            break;
        }
        case 2:
            qv::SkinData::Parse(text, "skins.json", &error);
            break;
        case 3: {
            qv::MixerDescription mixer;
            qv::MixerDescription::LoadFile(qv::fuzz::AsFile(text, "mixer.json"), mixer, error);
            break;
        }
        default:
            qv::PhysicsLayers::LoadFile(qv::fuzz::AsFile(text, "layers.json"), &error);
            break;
    }
    return 0;
}
