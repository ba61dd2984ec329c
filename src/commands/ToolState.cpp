#include "ToolState.h"

void EnableBaseTools(bool) {}
void EnableDocTools() {}
void DisableDocTools() {}
