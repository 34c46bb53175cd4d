import QtQuick
import QtQuick.Controls
import Quillbrook

// Placeholder until the screen is built.
Page {
    property var argument
    objectName: "CourseDetail"
    Label { anchors.centerIn: parent; text: "CourseDetail" }
}
