// Registers the level props (puncher and button, pop-in, hider, looper,
// spinners and markers) so scene and template files can name them.
#pragma once

// Registers Puncher, PunchButton, BounceBorn, AutoHide, AutoLooper, Rotate,
// "Morvo.Visual.Rotate", FinishLine, ScorePlane, Bomb, Thorn and ProgressBar,
// and the names of the eases (harmless to call twice).
void RegisterPropComponents();
