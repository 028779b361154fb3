// The built-in kinds of the game, in the order they are added to a world.
#include "world/object_classes.h"
#include "world/templates.h"

namespace {

// The initialisers are positional, so the column order is the field order of template_row, and a
// field put in the middle there shifts the values after it here. Rows are not sorted by kind:
// 0x803 follows 0x806, and 0x40c follows 0x413. The thirteenth column depends on the class: the
// carriers 0x803 and 0x804 hold 0x801 and 0x802, the kinds of the two scout rows, while the
// modifiers hold 1 to 16 in row order. That number cannot be worked out from the kind, since 0x50d
// has 9 and 0x509 has 10.
const template_row kBuiltInTemplates[] = {
    {0x101, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 1, 17, 7, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x102, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 3, 17, 9, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x103, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 5, 17, 9, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x104, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 7, 17, 7, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x105, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 9, 17, 7, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x106, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 11, 17, 7, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x107, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 13, 17, 7, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x108, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 15, 18, 7, 4, 4, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x109, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 20, 18, 9, 2, 2, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x10a, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.44f, 0.18f, 23, 18, 18, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x10b, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.44f, 0.18f, 25, 18, 18, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x10c, kTemplateBrick, 0x544, 1.0f, 0.44f, 0.44f, 0.18f, 27, 18, 18, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x111, kTemplateBrick, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 29, 17, 9, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x112, kTemplateMovingBrick, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 31, 18, 11, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x113, kTemplateMovingBrick, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 33, 23, 7, 1, 1, 1, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x114, kTemplateMovingBrick, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 35, 18, 11, 3, 3, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x115, kTemplateMovingBrick, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 39, 23, 7, 2, 2, 1, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x116, kTemplatePendulum, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 42, 22, 10, 3, 3, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x117, kTemplatePendulum, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 46, 21, 10, 3, 3, 0, 0.18f, 0.0f, {0, 0, 0, 0}},
    {0x118, kTemplateBrick, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 50, 20, 8, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x119, kTemplateBrick, 0x5c4, 1.0f, 0.44f, 0.18f, 0.18f, 52, 20, 8, 3, 3, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x121, kTemplateBrick, 0x542, 2.0f, 0.44f, 0.18f, 0.18f, 56, 17, 7, 100, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x122, kTemplateBrick, 0x542, 2.0f, 0.44f, 0.18f, 0.18f, 58, 17, 7, 100, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x123, kTemplatePendulum, 0x5c2, 2.0f, 0.44f, 0.18f, 0.18f, 60, 17, 7, 100, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x124, kTemplateBrick, 0x542, 2.0f, 0.44f, 0.44f, 0.18f, 62, 18, 18, 100, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x151, kTemplateMovingBrick, 0x5c2, 2.0f, 0.44f, 0.18f, 0.18f, 64, 18, 11, 100, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x152, kTemplateMovingBrick, 0x5c2, 2.0f, 0.44f, 0.18f, 0.18f, 66, 24, 7, 100, 1, 1, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x131, kTemplatePendulum, 0x5d2, 2.0f, 0.24f, 0.0f, 0.0f, 68, 19, 19, 100, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x141, kTemplateStorage, 0x554, 1.0f, 0.25f, 0.0f, 0.0f, 70, 20, 20, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x142, kTemplateStorage, 0x544, 1.0f, 0.44f, 0.18f, 0.18f, 72, 19, 15, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x143, kTemplateStorage, 0x5c2, 1.0f, 0.43f, 0.43f, 0.2f, 207, 17, 17, 1, 1, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x600, kTemplateBomb, 0x552, 1.0f, 0.17f, 0.0f, 0.0f, 74, 19, 19, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x801, kTemplateScout, 0x5d8, 3.0f, 0.11f, 0.0f, 0.0f, 76, 13, 7, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x802, kTemplateScout, 0x5d8, 3.0f, 0.11f, 0.0f, 0.0f, 78, 13, 7, 0, 0, 1, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x805, kTemplateFighter, 0x5c8, 3.0f, 0.35f, 0.2f, 0.2f, 209, 14, 14, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x806, kTemplateFighter, 0x5c8, 3.0f, 0.35f, 0.2f, 0.2f, 211, 14, 14, 0, 0, 1, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x803, kTemplateCarrier, 0x5d9, 1.0f, 0.25f, 0.0f, 0.0f, 80, 29, 26, 5, 1, 0x801, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x804, kTemplateCarrier, 0x5d9, 1.0f, 0.25f, 0.0f, 0.0f, 82, 29, 26, 5, 1, 0x802, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x401, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 83, 2, 2, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x402, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 84, 6, 6, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x403, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 85, 6, 6, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x404, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 86, 6, 6, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x405, kTemplateImageParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 106, 6, 6, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x406, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 88, 27, 27, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x407, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 89, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x408, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 90, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x40d, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 92, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x40e, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 94, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x40f, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 96, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x410, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 98, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x411, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 99, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x412, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 100, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x413, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 102, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x40c, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 106, 8, 8, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x416, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 108, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x417, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 110, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x409, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 103, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x40a, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 104, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x40b, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 105, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x415, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 147, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x421, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 194, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x422, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 195, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x423, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 196, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x424, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 197, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x425, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 198, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x426, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 199, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x427, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 200, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x428, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 201, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x429, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 202, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x42a, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 203, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x42b, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 204, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x42c, kTemplateParticle, 0x495, 5.0f, 0.1f, 0.0f, 0.0f, 205, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x701, kTemplateStar, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 175, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x702, kTemplateStar, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 176, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x703, kTemplateStar, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 177, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x704, kTemplateFog, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 108, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x705, kTemplateFog, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 110, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x706, kTemplateFog, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 140, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x707, kTemplateFog, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 142, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x708, kTemplateFog, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 144, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x709, kTemplateFog, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 146, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x711, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 112, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x712, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 114, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x713, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 116, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x714, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 118, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x715, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 120, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x716, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 122, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x721, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 124, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x722, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 126, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x731, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 128, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x732, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 130, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x733, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 132, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x734, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 134, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x735, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 136, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x73a, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 138, 50, 50, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x736, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 92, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x737, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 94, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x738, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 96, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x739, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 98, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x73b, kTemplateBackdrop, 0x49a, 5.0f, 0.1f, 0.0f, 0.0f, 102, 25, 25, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x501, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 148, 18, 18, 0, 0, 1, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x502, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 149, 18, 18, 0, 0, 2, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x503, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 150, 18, 18, 0, 0, 3, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x504, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 151, 18, 18, 0, 0, 4, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x505, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 152, 18, 18, 0, 0, 5, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x506, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 153, 18, 18, 0, 0, 6, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x507, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 154, 18, 18, 0, 0, 7, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x508, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 155, 18, 18, 0, 0, 8, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x50d, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 156, 18, 18, 0, 0, 9, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x509, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 157, 18, 18, 0, 0, 10, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x50a, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 158, 18, 18, 0, 0, 11, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x50b, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 159, 18, 18, 0, 0, 12, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x50c, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 160, 18, 18, 0, 0, 13, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x50e, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 212, 18, 18, 0, 0, 14, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x50f, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 213, 18, 18, 0, 0, 15, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x510, kTemplateModifier, 0x497, 1.0f, 0.1f, 0.0f, 0.0f, 214, 18, 18, 0, 0, 16, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x300, kTemplateBall, 0x4d3, 1.0f, 0.13f, 0.0f, 0.0f, 161, 15, 15, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x200, kTemplateBat, 0x4c6, 2.0f, 0.96f, 0.22f, 0.22f, 166, 75, 11, 0, 0, 0, 0.0f, 0.0f, {171, 173, 222, 215}},
    {0x201, kTemplateShot, 0x4d2, 3.0f, 0.05f, 0.0f, 0.0f, 172, 3, 3, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x202, kTemplateRocket, 0x4c2, 2.0f, 0.07f, 0.25f, 0.07f, 174, 6, 13, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x203, kTemplateFlame, 0x4d2, 1.0f, 0.1f, 0.0f, 0.0f, 103, 12, 12, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x1000, kTemplateBase, 0x041, 1.0f, 1.28f, 10.24f, 10.24f, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x1001, kTemplateBase, 0x041, 1.0f, 12.8f, 1.28f, 10.24f, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
    {0x1002, kTemplateBase, 0x041, 1.0f, 12.8f, 10.24f, 1.28f, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}},
};

// Dividing the size of the whole array by that of one row gives the number of rows at compile
// time. Adding or removing a row therefore breaks the build until kBuiltInTemplateCount is changed
// with it; the 124 in the message is plain text and has to be edited by hand. A kind entered twice
// would still pass here, as only the number of rows is compared.
static_assert(sizeof(kBuiltInTemplates) / sizeof(kBuiltInTemplates[0]) == kBuiltInTemplateCount,
              "the built-in table has 124 kinds");

}  // namespace

// Fills the list from the table, one row at a time: the row's Type selects a class, the class
// makes an empty template, the shared fields and then the class's own are set, and the list
// receives the result under the row's kind. It stops with false at the first row that cannot be
// made or added. The list is not rolled back then, so a caller that gets false must not treat it
// as complete: if 0x113, the fifteenth row, failed, the fourteen before it would already have been
// added.
bool BuildBuiltInTemplates(template_list& list) {
  // Clearing first lets the function be called again on a list already filled, without adding to
  // the earlier contents. It also means that those contents are given up even when the build fails
  // later.
  list.Clear();
  // Table order is the order of the Add calls, so moving a row changes when its kind is added. The
  // row is bound by reference and stays constant; everything that varies goes into the template
  // made for it.
  for (const template_row& row : kBuiltInTemplates) {
    // The class is looked up by Type, not by Kind, since many kinds share one class: 0x112 to
    // 0x115 are four rows of kTemplateMovingBrick that differ only in their values. A new Type
    // used in the table needs a class row that this lookup can find.
    const template_class_row* const c = FindTemplateClass(row.Type);
    // An unknown class and a class that yields no template both end up as a null t, so one test
    // below covers the two cases. From here until the delete this function owns t, and a return
    // added in between would have to free it.
    object_template* const t = c != nullptr ? c->NewTemplate() : nullptr;
    // Nothing needs freeing on this path, because t is null. Past this test c is known to be
    // non-null as well, since t can only come from c; the use of c->SetFields further down relies
    // on that.
    if (t == nullptr) return false;
    // From here to SizeZ come the fields that are set for every class, copied by name and without
    // conversion. Kind is not among them: it is passed to Add as a separate argument.
    t->Flags = row.Flags;
    t->Image = row.Image;
    t->HalfWidth = row.HalfWidth;
    t->HalfHeight = row.HalfHeight;
    t->Density = row.Density;
    // Zero sizes are copied as they stand, and nothing here rejects or replaces them. Many rows
    // have them, such as the ball 0x300 with 0.13, 0 and 0, so code that reads a template must be
    // ready for a size of zero.
    t->SizeX = row.SizeX;
    t->SizeY = row.SizeY;
    t->SizeZ = row.SizeZ;
    // The hook is optional, and a class with nothing more to set leaves it null. It gets the whole
    // row, so it can read columns not copied above, such as the four numbers in braces, which are
    // non-zero only for the bat 0x200. It runs after the shared fields, so it sees them filled in
    // and may override them, and before Add, so that the list is given the finished template.
    if (c->SetFields != nullptr) c->SetFields(*t, row);
    // Only success or failure is kept, as a bool, so that the delete can come before the test and
    // run on both outcomes. A null result from Add counts as failure.
    const bool added = list.Add(*t, row.Kind) != nullptr;
    // The template was only a scratch object for this row. Add must therefore not hold on to a
    // pointer or reference to it. As the delete goes through object_template, that type needs a
    // virtual destructor wherever NewTemplate returns a derived class.
    delete t;
    if (!added) return false;
  }
  // Reached only when each row has been made and added, which comes to 124 successful Add calls.
  return true;
}
