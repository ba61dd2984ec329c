#pragma once

// The program's entry: builds the application object and runs Main.
int runOrbelune(int argc, char **argv);
