import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// A text field with a small mark on its left (FieldIcon kinds); its hint is its accessible name.
// Focused, it is underlined in the primary colour, as every field is.
TextField {
    property alias iconKind: icon.kind
    leftPadding: 40
    Material.accent: Theme.primary
    Accessible.name: placeholderText
    FieldIcon { id: icon; anchors.verticalCenter: parent.verticalCenter; x: 10 }
}
