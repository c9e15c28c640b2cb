package com.brennick.framework.network;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The socket class: named TCP connections, each served by a thread of its own that connects, reports the
 * connection and hands every piece of data it reads to nativeOnDataArrived as it comes (one thread per
 * connection, so one data call at a time per connection). Outgoing packets are framed with the 12-byte
 * little-endian header the server uses: tag 0, body length, opcode, sub-command.
 *
 * <p>Connect and disconnect notices come from the connection's thread as well; the core's network manager
 * hands them on to the engine thread. Codes: -1 when the connection could not be made or was lost, 1 when
 * the core closed it. remove() forgets the name and reports nothing more for it, nor does a connection that
 * a new connect() with the same name replaced.
 */
public final class NetworkHelper {
    static {
        System.loadLibrary("tessaly");
    }

    public static final int CODE_LOST = -1;
    public static final int CODE_CLOSED = 1;
    private static final int HEADER_SIZE = 12;
    private static final int MAX_BODY = 0xFFFF;
    private static final int CONNECT_TIMEOUT_MS = 10000;

    private static final Map<String, Connection> connections = new HashMap<>();
    private static final Set<Connection> running = new HashSet<>();
    private static final Object deliveryLock = new Object();
    private static long deliveries = 0;

    private NetworkHelper() {}

    public static void connect(String name, String host, int port) {
        Connection connection = new Connection(name, host, port);
        Connection old;
        synchronized (connections) {
            old = connections.put(name, connection);
            running.add(connection);
        }
        if (old != null) old.close();
        connection.start();
    }

    public static void sendPacket(String name, int opcode, int subCommand, byte[] body) {
        if (body.length > MAX_BODY) {
            System.err.println("NetworkHelper: body of " + body.length + " bytes does not fit the header; dropped");
            return;
        }
        Connection connection = find(name);
        if (connection == null || !connection.send(frame(opcode, subCommand, body))) {
            System.err.println("NetworkHelper: no open connection " + name + "; packet dropped");
        }
    }

    public static void close(String name) {
        Connection connection = find(name);
        if (connection != null) connection.close();
    }

    public static void remove(String name) {
        Connection connection;
        synchronized (connections) {
            connection = connections.remove(name);
        }
        if (connection != null) connection.close();
    }

    /** Reading never waits for a request here: each connection's thread reads all the time. */
    public static void recv(String name) {}

    private static native void nativeOnConnect(String name);

    private static native void nativeOnDisconnect(String name, int code);

    private static native void nativeOnDataArrived(String name, byte[] data);

    private static native void nativeOnPacketArrieved(String name, int opcode, int subCommand, byte[] body);

    // Test controls.

    /** Waits until count pieces of data have been delivered since the start; false when the time ran out. */
    public static boolean awaitDeliveries(long count, long timeoutMs) throws InterruptedException {
        long deadline = System.currentTimeMillis() + timeoutMs;
        synchronized (deliveryLock) {
            while (deliveries < count) {
                long left = deadline - System.currentTimeMillis();
                if (left <= 0) return false;
                deliveryLock.wait(left);
            }
            return true;
        }
    }

    public static long deliveries() {
        synchronized (deliveryLock) {
            return deliveries;
        }
    }

    /** Ends every connection without notices and waits for their threads; false when one did not end in time. */
    public static boolean shutdown(long timeoutMs) throws InterruptedException {
        List<Connection> all;
        synchronized (connections) {
            connections.clear();
            all = new ArrayList<>(running);
        }
        long deadline = System.currentTimeMillis() + timeoutMs;
        for (Connection connection : all) {
            connection.close();
            connection.join(Math.max(1, deadline - System.currentTimeMillis()));
            if (connection.isAlive()) return false;
        }
        return true;
    }

    private static Connection find(String name) {
        synchronized (connections) {
            return connections.get(name);
        }
    }

    static byte[] frame(int opcode, int subCommand, byte[] body) {
        byte[] out = new byte[HEADER_SIZE + body.length];
        putLE(out, 2, body.length, 2);
        putLE(out, 4, opcode, 4);
        putLE(out, 8, subCommand, 4);
        System.arraycopy(body, 0, out, HEADER_SIZE, body.length);
        return out;
    }

    private static void putLE(byte[] out, int at, int value, int bytes) {
        for (int i = 0; i < bytes; i++) out[at + i] = (byte) (value >>> (8 * i));
    }

    private static final class Connection extends Thread {
        private final String name;
        private final String host;
        private final int port;
        private final Socket socket = new Socket();
        private final List<byte[]> pending = new ArrayList<>();
        private OutputStream out;  // set once connected; guarded by this
        private boolean closing;   // guarded by this

        Connection(String name, String host, int port) {
            super("NetworkHelper " + name);
            setDaemon(true);
            this.name = name;
            this.host = host;
            this.port = port;
        }

        @Override
        public void run() {
            try {
                if (open()) {
                    if (isCurrent()) nativeOnConnect(name);
                    read();
                }
                finish();
            } finally {
                synchronized (connections) {
                    running.remove(this);
                }
            }
        }

        private boolean open() {
            try {
                socket.connect(new InetSocketAddress(host, port), CONNECT_TIMEOUT_MS);
                socket.setTcpNoDelay(true);
                synchronized (this) {
                    if (closing) return false;
                    out = socket.getOutputStream();
                    for (byte[] frame : pending) out.write(frame);
                    pending.clear();
                }
                return true;
            } catch (IOException | IllegalArgumentException e) {
                return false;
            }
        }

        private void read() {
            byte[] buffer = new byte[64 * 1024];
            try {
                InputStream in = socket.getInputStream();
                for (int n; (n = in.read(buffer)) > 0; ) {
                    if (isCurrent()) nativeOnDataArrived(name, Arrays.copyOf(buffer, n));
                    synchronized (deliveryLock) {
                        deliveries++;
                        deliveryLock.notifyAll();
                    }
                }
            } catch (IOException e) {
                // lost: reported below
            }
        }

        private void finish() {
            int code;
            synchronized (this) {
                code = closing ? CODE_CLOSED : CODE_LOST;
                closing = true;
            }
            closeSocket();
            boolean current;
            synchronized (connections) {
                current = connections.get(name) == this;
                if (current) connections.remove(name);
            }
            if (current) nativeOnDisconnect(name, code);
        }

        private boolean isCurrent() {
            synchronized (connections) {
                return connections.get(name) == this;
            }
        }

        synchronized boolean send(byte[] frame) {
            if (closing) return false;
            if (out == null) {
                pending.add(frame);
                return true;
            }
            try {
                out.write(frame);
                return true;
            } catch (IOException e) {
                closeSocket();
                return false;
            }
        }

        void close() {
            synchronized (this) {
                closing = true;
            }
            closeSocket();
        }

        private void closeSocket() {
            try {
                socket.close();
            } catch (IOException e) {
                // already closed
            }
        }
    }
}
