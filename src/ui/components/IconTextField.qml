import QtQuick
import QtQuick.Controls
import Quillbrook

// A text field with a small mark on its left (FieldIcon kinds); its hint is its accessible name.
TextField {
    property alias iconKind: icon.kind
    leftPadding: 40
    Accessible.name: placeholderText
    FieldIcon { id: icon; anchors.verticalCenter: parent.verticalCenter; x: 10 }
}
