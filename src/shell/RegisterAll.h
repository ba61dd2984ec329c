#pragma once

// Binds every command of the command index to its handler. Each unit that
// owns commands has a registration function; this is the one list that calls
// them all, so no command depends on a static object surviving the link.
// Calling it again changes nothing.
void registerAllCommands();
