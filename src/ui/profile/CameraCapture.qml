import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Quillbrook

// Takes one picture with the device's camera: the viewfinder opens until a picture is taken
// or the student cancels. Load it only where the device has a camera.
Popup {
    id: capture
    objectName: "cameraCapture"
    signal captured(string path)
    signal cancelled()
    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? parent.width : 640
    height: parent ? parent.height : 480
    padding: 0
    closePolicy: Popup.NoAutoClose

    // The file the photo goes to: the screen's private one, never the Pictures folder.
    property string photoPath

    function start(path: string) {
        if (path === "") {
            cancelled()
            return
        }
        photoPath = path
        open()
    }

    CaptureSession {
        camera: Camera { active: capture.visible }
        imageCapture: ImageCapture {
            id: imageCapture
            onImageSaved: function(requestId, path) {
                capture.close()
                capture.captured(path)
            }
            onErrorOccurred: function(requestId, error, message) {
                capture.close()
                capture.cancelled()
            }
        }
        videoOutput: viewfinder
    }

    background: Rectangle { color: Theme.media }
    VideoOutput {
        id: viewfinder
        anchors.fill: parent
    }
    RowLayout {
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: 24 }
        spacing: 16
        PrimaryButton {
            text: qsTr("Take Picture")
            focus: true
            onClicked: imageCapture.captureToFile(capture.photoPath)
        }
        Button {
            text: qsTr("Cancel")
            onClicked: { capture.close(); capture.cancelled() }
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
    }
}
