/*
 * The command bar's band, click, combo and customise-menu handlers take their argument and return
 * without acting, as does InitializeBar.
 */
#include "MDIForm1.h"

#include "platform/CommandBar.h"

void MDIForm1::InitializeBar() {}
void MDIForm1::barMain_BandOpen(CommandBand *) {}
void MDIForm1::barMain_BandClose(CommandBand *) {}
void MDIForm1::barMain_BandMove(CommandBand *) {}
void MDIForm1::barMain_BandResize(CommandBand *) {}
void MDIForm1::barMain_PreCustomizeMenu() {}
void MDIForm1::barMain_Click(CommandTool *) {}
void MDIForm1::barMain_ComboSelChange(CommandTool *) {}
