#pragma once

// Writes the paths of the open, saved documents into a project file (.prj)
// the user names; a document never saved is left out with a warning.
void SaveProjectFile();
