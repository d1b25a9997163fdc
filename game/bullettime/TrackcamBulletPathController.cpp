/*
 * Answers the clearance question without reading its arguments or asking physics.
 */
#include "game/bullettime/TrackcamBulletPathController.h"

bool TrackcamBulletPathController::CheckIfPathISClear(const eng::Transform& /*target*/, float /*distance*/,
                                                      eng::Quaternion /*orientation*/) {
    return true;
}
