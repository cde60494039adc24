/*
 * Binds the fields of one character's share in an exchange to string names for the type builder;
 * nothing ties a string to its member, so renaming a member leaves the string unchanged.
 */
#include "game/meta/cutscenes/dialogue/dialogue_entry.h"

#include "engine/core/reflection/type_builder.h"
#include "game/meta/cutscenes/dialogue/dialogue_character.h"

void Dialogue2DCharacter::Describe(Velder::TypeBuilder<Dialogue2DCharacter>& type) {
    type.Field("character", &Dialogue2DCharacter::character);
    type.Field("corner", &Dialogue2DCharacter::corner);
    type.Field("text", &Dialogue2DCharacter::text);
    type.Field("only3dBubble", &Dialogue2DCharacter::only3dBubble);
    type.Field("pose", &Dialogue2DCharacter::pose);
    type.Field("pose3d", &Dialogue2DCharacter::pose3d);
    type.Field("iconID", &Dialogue2DCharacter::iconID);
    type.Field("mirrorImage", &Dialogue2DCharacter::mirrorImage);
}
