// A sprite: a named list of shapes in local units (the bike's frame, a wheel, a crate), kept in a JSON file
// under data/sprites:
//
//   {"version": 1, "name": "crate", "shapes": [{"kind": "roundedRect", "size": [1, 1], ...}]}
#pragma once

#include <string>
#include <vector>

#include "engine/reflection.h"
#include "engine/render/shape.h"

namespace qv {

struct Sprite {
    int version = 1;
    std::string name;
    std::vector<Shape> shapes;

    static constexpr int VERSION = 1;  // the newest file version this build reads

    template <class F>
    static void Reflect(F& f) {
        f.Field("version", &Sprite::version);
        f.Field("name", &Sprite::name);
        f.Field("shapes", &Sprite::shapes);
    }
};

}  // namespace qv
