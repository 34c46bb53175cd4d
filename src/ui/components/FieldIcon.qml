import QtQuick
import Quillbrook

// Small person / lock / e-mail / location marks drawn from shapes, for text fields.
Item {
    id: icon
    property int kind: FieldIconKind.Person
    width: 20; height: 20
    Accessible.ignored: true
    readonly property color ink: Theme.onSecondaryContainer

    Rectangle { visible: icon.kind === FieldIconKind.Person; x: 6; y: 1; width: 8; height: 8; radius: 4; color: icon.ink }
    Rectangle { visible: icon.kind === FieldIconKind.Person; x: 2; y: 11; width: 16; height: 8; radius: 4; color: icon.ink }

    Rectangle { visible: icon.kind === FieldIconKind.Lock; x: 5; y: 1; width: 10; height: 12; radius: 5; color: "transparent"; border.width: 2; border.color: icon.ink }
    Rectangle { visible: icon.kind === FieldIconKind.Lock; x: 2; y: 8; width: 16; height: 11; radius: 2; color: icon.ink }

    Rectangle { visible: icon.kind === FieldIconKind.Email; x: 1; y: 4; width: 18; height: 13; radius: 2; color: "transparent"; border.width: 2; border.color: icon.ink }
    Rectangle { visible: icon.kind === FieldIconKind.Email; x: 3; y: 8; width: 9; height: 2; rotation: 30; color: icon.ink }
    Rectangle { visible: icon.kind === FieldIconKind.Email; x: 8; y: 8; width: 9; height: 2; rotation: -30; color: icon.ink }

    Rectangle { visible: icon.kind === FieldIconKind.Location; x: 4; y: 1; width: 12; height: 12; radius: 6; color: "transparent"; border.width: 3; border.color: icon.ink }
    Rectangle { visible: icon.kind === FieldIconKind.Location; x: 8; y: 11; width: 4; height: 8; radius: 2; color: icon.ink }
}
