"""Level-object features: each lays the ground a level object needs and places the object on it (see
terrain.Feature). Listed in the order the maps bring them in, easiest first."""

OBJECT_FEATURES = []
