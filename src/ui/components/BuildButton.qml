import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The full-width "Verify" button of the code panels.
PrimaryButton {
    text: qsTr("Verify")
}
