// Writes object trees back to the template format: fields through each component's field table (only those
// that differ from the defaults), references inside the written tree as ids. Template instances are written
// out in full. Reading the result back gives the same tree.
#pragma once

#include "engine/reflection.h"

namespace qv {

class Object;
class Scene;

class TemplateWriter {
  public:
    // A template document with `root` as its root object.
    static Json Write(const Object& root);
    // A scene document with every root of the scene.
    static Json WriteScene(const Scene& scene);
};

}  // namespace qv
