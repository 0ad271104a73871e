import java.util.*;

/** Observable and Observer: who is told of a change, in which order, and when nobody is. */
public class Observers {
    static class Thermometer extends Observable {
        void read(int degrees) {
            setChanged();
            notifyObservers(new Integer(degrees));
        }
    }

    public static void main(String[] args) {
        final Thermometer thermometer = new Thermometer();
        final StringBuffer heard = new StringBuffer();
        final Observer first = new Observer() {
            public void update(Observable o, Object argument) { heard.append(" first:").append(argument); }
        };
        Observer second = new Observer() {
            public void update(Observable o, Object argument) {
                heard.append(" second:").append(argument).append(o == thermometer ? "" : "?");
                if (((Integer) argument).intValue() == 2) o.deleteObserver(first); // first is still told this time
            }
        };
        thermometer.addObserver(first);
        thermometer.addObserver(second);
        thermometer.addObserver(first);
        System.out.println(thermometer.countObservers() + " " + thermometer.hasChanged()); // expect: 2 false
        thermometer.read(1);
        thermometer.read(2);
        thermometer.read(3);
        System.out.println(heard); // expect:  second:1 first:1 second:2 first:2 second:3
        heard.setLength(0);
        thermometer.notifyObservers("unchanged");
        thermometer.deleteObservers();
        thermometer.read(4);
        System.out.println("[" + heard + "] " + thermometer.countObservers() + " " + thermometer.hasChanged()); // expect: [] 0 false
        try {
            thermometer.addObserver(null);
        } catch (NullPointerException expected) {
            System.out.println("null observer refused"); // expect: null observer refused
        }
    }
}
