#pragma once

// Brings the creator and date stamp comments of the active document up to date.
void UpdateCreatedStamp();
