#include "Stamps.h"

void UpdateCreatedStamp() {}
