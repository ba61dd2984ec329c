#pragma once

// The commands that live in this folder, one registration function per unit.
void registerFileCommands();
void registerEditSearchCommands();
void registerExitCommands();
void registerHelpCommands();
void registerCloseCommands();
void registerNewPageCommands();
