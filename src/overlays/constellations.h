// Constellation figures and names laid over the sky.
#pragma once

// Start-up of the sky overlays: the grid tables.
void InitSkyOverlays();

// mode 0: figures and names in colour 1; 1: names only in colour 3 - hotLetterDrop
// (before "Label" writes its labels); 2: names only in colour 0 (removes them).
void DrawConstellations(int mode);
