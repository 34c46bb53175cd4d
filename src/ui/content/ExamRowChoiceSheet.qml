import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Quillbrook

// The exam row's choice sheet at the bottom of the window, over the blurred screen: "Select
// option", "Attempt", "View Results". A choice is reported by `chosen` with its action; the
// sheet stays open until the row closes it.
Popup {
    id: choices
    signal chosen(string action)
    objectName: "examChoiceSheet"
    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? Math.min(parent.width, 640) : 360
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    background: Rectangle { color: Theme.surface; radius: 16 }
    Overlay.modal: Item {
        FastBlur {
            anchors.fill: parent
            radius: 32
            // qmllint disable unqualified
            source: ShaderEffectSource { sourceItem: choices.ApplicationWindow.contentItem; live: false }
            // qmllint enable unqualified
        }
        Rectangle { anchors.fill: parent; color: Theme.scrim }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Label {
            Layout.fillWidth: true
            Layout.margins: 16
            text: qsTr("Select option")
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        FocusableItemDelegate {
            objectName: "examAttempt"
            Layout.fillWidth: true
            text: qsTr("Attempt")
            focus: true
            onClicked: choices.chosen("attempt_test")
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.outlineVariant; opacity: 0.4 }
        FocusableItemDelegate {
            objectName: "examViewResults"
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            text: qsTr("View Results")
            onClicked: choices.chosen("view_testwise_report")
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
    }
}
