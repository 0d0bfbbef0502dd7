/*
 * Spins a body and moves it along a list of absolute points, one step per physics step. OnStarted
 * builds the points and aims at index 1; from then on FixedStep turns the body, SawMovement steps
 * it towards the target, and checkTarget picks the next target on arrival.
 */
#include "game/objects/saw_path_walker.h"

#include "engine/object.h"

namespace qv {

void SawPathWalker::OnStarted() {
    updatePoint();
    _targetpoint = 1;
    MoveorBack = true;
}

void SawPathWalker::FixedStep() {
    if (!rb || !Awake()) return;
    rotationSaw();
    if (state != StateSaws::Stand) SawMovement();
}

void SawPathWalker::updatePoint() {
    rb = object().GetComponent<Rigidbody>();
    root = rb ? rb->position() : object().position().xy();
    // Entry 0 stays at root whatever pointArr[0] holds: root (2, 1) with offsets (9, 9) and (3, 0)
    // gives the path (2, 1), (5, 1).
    pointArr2.assign(pointArr.size(), root);
    for (size_t k = 1; k < pointArr.size(); ++k) pointArr2[k] = root + pointArr[k];
}

void SawPathWalker::rotationSaw() {
    rb->SetRotation(rb->rotation() + speedRotation);
}

void SawPathWalker::SawMovement() {
    // The target is read afresh for every index: one advanced upwards is walked again in this same step.
    for (int i = 0; i < static_cast<int>(pointArr2.size()); ++i) {
        if (i != _targetpoint) continue;
        Vec2 position = rb->position();
        Vec2 dir = (pointArr2[i] - position).Normalized();
        rb->SetPosition(position + dir * speedSaw);
        checkTarget(_targetpoint);
    }
}

bool SawPathWalker::checkTarget(int target) {
    const int last = static_cast<int>(pointArr2.size()) - 1;
    if (target < 0 || target > last) return false;
    Vec2 position = rb->position();
    double dx = static_cast<double>(position.x) - pointArr2[target].x;
    double dy = static_cast<double>(position.y) - pointArr2[target].y;
    if (dx * dx + dy * dy >= ARRIVE_DISTANCE_SQUARED) return false;
    if (state == StateSaws::TopBot) {
        // The ends set the direction and the points between follow it: with three points the
        // target runs 1, 2, 1, 0, 1.
        if (_targetpoint == last) {
            MoveorBack = false;
            --_targetpoint;
        } else if (_targetpoint != 0) {
            _targetpoint += MoveorBack ? 1 : -1;
        } else {
            MoveorBack = true;
            _targetpoint = 1;
        }
    } else if (state == StateSaws::circle) {
        // With three points the target runs 1, 2, 0, 1.
        _targetpoint = _targetpoint == last ? 0 : _targetpoint + 1;
    }
    return true;
}

}  // namespace qv
