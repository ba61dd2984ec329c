#pragma once
#include <QStringList>

// The command index: every tool name the dispatcher answers to, exactly as
// written (three end in a blank, one holds two blanks in a row). "MRUFile" and
// "docList" are the tools the program makes at run time in bands of their own;
// every other name is a tool of the designed layout.
const QStringList &commandIndex();
