import java.beans.*;
import java.io.*;
import java.net.*;

/** Constrained properties and their vetoes, property editors found and built in, and beans made by name. */
public class BeanSupport {
    public static class Temperature implements Serializable {
        public int degrees = 20;
    }

    public static class TemperatureEditor extends PropertyEditorSupport {
        public void setAsText(String text) {
            Temperature t = new Temperature();
            t.degrees = Integer.parseInt(text);
            setValue(t);
        }
    }

    static StringBuffer asked = new StringBuffer();

    static String asked() {
        String text = asked.toString().trim();
        asked.setLength(0);
        return text;
    }

    static class Listener implements VetoableChangeListener {
        final String name;
        final int limit;

        Listener(String name, int limit) {
            this.name = name;
            this.limit = limit;
        }

        public void vetoableChange(PropertyChangeEvent e) throws PropertyVetoException {
            asked.append(' ').append(name + ":" + e.getPropertyName() + " " + e.getOldValue() + "->" + e.getNewValue());
            if (((Integer) e.getNewValue()).intValue() > limit) throw new PropertyVetoException(name + " refuses", e);
        }
    }

    public static void main(String[] args) throws Exception {
        Object bean = new Object();
        VetoableChangeSupport support = new VetoableChangeSupport(bean);
        Listener all = new Listener("all", 100), low = new Listener("low", 10), other = new Listener("other", 0);
        support.addVetoableChangeListener(all);
        support.addVetoableChangeListener(new VetoableChangeListenerProxy("level", low));
        support.addVetoableChangeListener("size", other);
        support.fireVetoableChange("level", 1, 5);
        System.out.println(asked()); // expect: all:level 1->5 low:level 1->5
        try {
            support.fireVetoableChange("level", 5, 50);
        } catch (PropertyVetoException e) {
            System.out.println(asked() + ", " + e.getMessage() + " " + e.getPropertyChangeEvent().getNewValue()); // expect: all:level 5->50 low:level 5->50 all:level 50->5 low:level 50->5, low refuses 50
        }
        support.fireVetoableChange("level", new Integer(7), new Integer(7));
        support.fireVetoableChange("level", false, false);
        System.out.println(asked().length()); // expect: 0
        VetoableChangeListener[] listed = support.getVetoableChangeListeners();
        System.out.println(listed.length + " " + support.getVetoableChangeListeners("level").length + " " + support.hasListeners("none")); // expect: 3 1 true
        support.removeVetoableChangeListener(all);
        support.removeVetoableChangeListener("level", low);
        System.out.println(support.hasListeners("level") + " " + support.hasListeners("size")); // expect: false true

        // Editors: the built-in ones of primitives and strings, one named for its type, one registered.
        String[][] edits = {{"int", "0x1F"}, {"long", "-7"}, {"boolean", "TRUE"}, {"double", "2.5"}, {"float", "1"},
                            {"byte", "-8"}, {"string", "say \"hi\"\n"}};
        Class[] types = {Integer.TYPE, Long.TYPE, Boolean.TYPE, Double.TYPE, Float.TYPE, Byte.TYPE, String.class};
        for (int i = 0; i < types.length; i++) {
            PropertyEditor editor = PropertyEditorManager.findEditor(types[i]);
            editor.setAsText(edits[i][1]);
            System.out.println(edits[i][0] + " " + editor.getValue().getClass().getName() + " " + editor.getAsText().trim() + " " + editor.getJavaInitializationString());
        }
        // expect: int java.lang.Integer 31 31
        // expect: long java.lang.Long -7 -7L
        // expect: boolean java.lang.Boolean True true
        // expect: double java.lang.Double 2.5 2.5
        // expect: float java.lang.Float 1.0 1.0F
        // expect: byte java.lang.Byte -8 ((byte)-8)
        // expect: string java.lang.String say "hi" "say \"hi\"\n"
        try {
            PropertyEditorManager.findEditor(Integer.TYPE).setAsText("many");
        } catch (IllegalArgumentException e) {
            System.out.println("refused many"); // expect: refused many
        }
        System.out.println(PropertyEditorManager.findEditor(Boolean.TYPE).getTags().length + " " + PropertyEditorManager.findEditor(Object.class) + " " + PropertyEditorManager.findEditor(Character.TYPE)); // expect: 2 null null
        PropertyEditor found = PropertyEditorManager.findEditor(Temperature.class);
        found.addPropertyChangeListener(new PropertyChangeListener() {
            public void propertyChange(PropertyChangeEvent e) {
                System.out.println("changed " + (e.getSource() instanceof TemperatureEditor) + " " + e.getPropertyName()); // expect: changed true null
            }
        });
        found.setAsText("31");
        System.out.println(((Temperature) found.getValue()).degrees + " " + found.isPaintable() + " " + found.getJavaInitializationString()); // expect: 31 false ???
        PropertyEditorManager.registerEditor(Object.class, TemperatureEditor.class);
        System.out.println(PropertyEditorManager.findEditor(Object.class).getClass().getName()); // expect: BeanSupport$TemperatureEditor
        PropertyEditorManager.registerEditor(Object.class, null);
        System.out.println(PropertyEditorManager.findEditor(Object.class) + " " + PropertyEditorManager.getEditorSearchPath().length); // expect: null 0
        PropertyEditorSupport plain = new PropertyEditorSupport() {};
        plain.setValue("text");
        plain.setAsText("other");
        System.out.println(plain.getAsText()); // expect: other
        plain.setValue(new Integer(3));
        try {
            plain.setAsText("4");
        } catch (IllegalArgumentException e) {
            System.out.println(plain.getAsText() + " " + e.getMessage()); // expect: 3 4
        }

        // Beans made by name: a stored one found as a resource first, else a new one.
        File dir = File.createTempFile("beans", "");
        dir.delete();
        File stored = new File(dir, "saved/Bean.ser");
        stored.getParentFile().mkdirs();
        Temperature warm = new Temperature();
        warm.degrees = 35;
        ObjectOutputStream out = new ObjectOutputStream(new FileOutputStream(stored));
        out.writeObject(warm);
        out.close();
        ClassLoader loader = new URLClassLoader(new URL[] {dir.toURL()});
        System.out.println(((Temperature) java.beans.Beans.instantiate(loader, "saved.Bean")).degrees + " " + ((Temperature) java.beans.Beans.instantiate(null, "BeanSupport$Temperature")).degrees); // expect: 35 20
        stored.delete();
        stored.getParentFile().delete();
        dir.delete();
        try {
            java.beans.Beans.instantiate(null, "no.such.Bean");
        } catch (ClassNotFoundException e) {
            System.out.println("not found"); // expect: not found
        }
        try {
            java.beans.Beans.instantiate(null, "java.beans.PropertyEditor");
        } catch (ClassNotFoundException e) {
            System.out.println(e.getCause() instanceof InstantiationException); // expect: true
        }
        System.out.println(java.beans.Beans.isGuiAvailable() + " " + java.beans.Beans.isDesignTime() + " " + java.beans.Beans.isInstanceOf(warm, Serializable.class) + " " + (java.beans.Beans.getInstanceOf(warm, Object.class) == warm)); // expect: false false true true
    }
}
