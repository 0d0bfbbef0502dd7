// What the gameplay manager needs of the root component of a rider-and-bike template ("Moto/moto {id}"):
// the point the camera follows, whether the rider has crashed, and a way to take the whole rider away. The
// rider keeps the rest to itself.
#pragma once

namespace qv {

class Object;

class RiderRoot {
  public:
    virtual ~RiderRoot() = default;
    // Destroys the rider's own object (which leaves the template's tree once it rides) and the template root.
    virtual void Destroy() = 0;
    // The point the game camera follows; nullptr to follow the template's root.
    virtual Object* CameraTarget() const = 0;
    // True once the rider has crashed: what is left of it is a wreck until the next rider replaces it.
    virtual bool crashed() const { return false; }
};

}  // namespace qv
