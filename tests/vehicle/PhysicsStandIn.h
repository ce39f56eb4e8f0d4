#pragma once
/// Registers the stand-in PhysicsBody, WheelSim and HitchJoint (PhysicsStandIn.cpp) for the
/// drive-train logic tests' scenes.
void registerPhysicsStandIns();
