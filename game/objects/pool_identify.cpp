#include "game/objects/pool_identify.h"

// PoolIdentify is a plain marker; its one field is filled in by the pool that made the copy.
