#pragma once

// Which command-bar tools can be used.
void EnableBaseTools(bool enabled);
void EnableDocTools();
void DisableDocTools();
